/*
 * Checks a cache of fixed capacity that drops the least recently used entry. Both find() and
 * insert() count as use, so the order of calls decides which key a third one pushes out.
 */
#include "platform/sdl/lru_cache.hpp"

#include <gtest/gtest.h>

#include <string>

namespace seulgi {

namespace {

TEST(LruCache, ForgetsTheEntryUsedLongestAgo) {
  LruCache<std::string, int> cache(2);
  cache.insert("a", 1);
  cache.insert("b", 2);
  ASSERT_NE(cache.find("a"), nullptr);  // "b" is now the oldest
  cache.insert("c", 3);
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.find("b"), nullptr);
  ASSERT_NE(cache.find("a"), nullptr);
  EXPECT_EQ(*cache.find("a"), 1);
  ASSERT_NE(cache.find("c"), nullptr);
  EXPECT_EQ(*cache.find("c"), 3);
}

TEST(LruCache, InsertingAKnownKeyReplacesItsValue) {
  LruCache<std::string, int> cache(2);
  cache.insert("a", 1);
  cache.insert("b", 2);
  cache.insert("a", 10);  // also makes "a" the newest
  cache.insert("c", 3);
  // Inserting "a" again replaced its value without taking a second place, so "c" pushed out just
  // "b".
  EXPECT_EQ(cache.size(), 2u);
  ASSERT_NE(cache.find("a"), nullptr);
  EXPECT_EQ(*cache.find("a"), 10);
  EXPECT_EQ(cache.find("b"), nullptr);
}

}  // namespace

}  // namespace seulgi
