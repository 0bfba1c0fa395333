#!/usr/bin/env python3
"""The question bank of game/content/bank/, read with Python's json module alone: every item's
fields and style, ids unique over all files, the counts by domain and grade, a source for every
item of the domains that follow public guidance, and no length cue: a player who always picks
the longest option, or always the shortest, scores no better than chance plus ten points over
every draw the levels allow. The figures are printed. Usage: bank_test.py [unittest args]"""

import itertools
import json
import pathlib
import re
import unittest

ROOT = pathlib.Path(__file__).resolve().parent.parent
CONTENT = ROOT / "game" / "content"

FIELDS = ("id", "domain", "grade", "q", "answer", "wrong", "reason")
GRADES = (1, 2, 3)
# The room the boards and buttons were measured for, in characters with their spaces.
LONGEST_QUESTION, LONGEST_OPTION = 42, 30
MOST_ITEMS, LEAST_PER_DOMAIN, LEAST_GRADE_SHARE = 200, 25, 0.25
# A pick by length may beat chance by this much at most; the answer may be the one longest option
# of this share of the items at most.
CUE_MARGIN, UNIQUELY_LONGEST_SHARE = 0.10, 0.30
# Hangul syllables, spaces, digits and a few marks; 「 」 only in sources.
PLAIN = re.compile(r"[가-힣0-9 .,?!()·%~]+")
SOURCE = re.compile(r"[가-힣0-9 .,?!()·%~「」]+")


def read_json(path):
    return json.loads(path.read_text(encoding="utf-8"))


def read_bank():
    """The domains of the facts, and (file name, item) of every item of the bank's files."""
    domains = read_json(CONTENT / "facts.json")["bankDomains"]
    items = []
    for path in sorted((CONTENT / "bank").glob("*.json")):
        items += [(path.name, item) for item in read_json(path)]
    return domains, items


def options_of(item):
    return [item["answer"], *item["wrong"]]


def pick_score(answer, options, longest):
    """What a pick by length scores on one draw; a tie is a guess among the tied."""
    best = (max if longest else min)(len(option) for option in options)
    tied = [option for option in options if len(option) == best]
    return 1 / len(tied) if answer in tied else 0.0


def cue_score(items, count, longest):
    """The mean score of a pick by length over every draw of `count` options: the answer and
    each choice of count - 1 of its wrong answers."""
    scores = [pick_score(item["answer"], [item["answer"], *wrong], longest)
              for item in items for wrong in itertools.combinations(item["wrong"], count - 1)]
    return sum(scores) / len(scores)


class BankTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.domains, cls.located = read_bank()
        cls.items = [item for _, item in cls.located]
        situations = read_json(CONTENT / "situations.json")
        cls.situation_texts = {text for s in situations
                               for text in (s["question"], s["answer"], *s["wrong"])}

    def test_every_item_has_the_fields_of_its_file_s_domain(self):
        by_file = {d["file"] + ".json": d for d in self.domains}
        for file, item in self.located:
            with self.subTest(id=item.get("id")):
                self.assertIn(file, by_file, "a file of no domain")
                domain = by_file[file]
                self.assertEqual(set(FIELDS) - set(item), set(), "fields missing")
                self.assertEqual(set(item) - set(FIELDS) - {"source"}, set(), "unknown fields")
                self.assertRegex(item["id"], rf"^{domain['file']}-[0-9]{{3}}$")
                self.assertEqual(item["domain"], domain["domain"])
                self.assertIn(item["grade"], GRADES)
                self.assertIsInstance(item["wrong"], list)
                self.assertEqual(len(item["wrong"]), 3, "three wrong answers")

    def test_ids_are_unique_over_all_files(self):
        ids = [item["id"] for item in self.items]
        self.assertEqual(sorted(i for i in set(ids) if ids.count(i) > 1), [])

    def test_texts_are_in_the_bank_s_style(self):
        for _, item in self.located:
            with self.subTest(id=item.get("id")):
                texts = [item["q"], *options_of(item)]
                self.assertEqual(len(set(texts)), 5, "five different texts")
                self.assertEqual([t for t in texts if t in self.situation_texts], [],
                                 "a text of the situations")
                self.assertTrue(item["q"].endswith("?"), item["q"])
                self.assertLessEqual(len(item["q"]), LONGEST_QUESTION, item["q"])
                for option in options_of(item):
                    self.assertTrue(option.endswith("다"), f"{option}: the plain form")
                    self.assertLessEqual(len(option), LONGEST_OPTION, option)
                self.assertTrue(item["reason"].endswith("."), item["reason"])
                for text in [*texts, item["reason"]]:
                    self.assertRegex(text, PLAIN)
                    self.assertEqual(text, text.strip(), "spaces at an end")
                    self.assertNotIn("  ", text)
                if "source" in item:
                    self.assertRegex(item["source"], SOURCE)

    def test_questions_are_unique(self):
        questions = [item["q"] for item in self.items]
        self.assertEqual(sorted(q for q in set(questions) if questions.count(q) > 1), [])

    def test_every_item_of_a_guided_domain_names_its_source(self):
        guided = {d["domain"] for d in self.domains if d["needsSource"]}
        for _, item in self.located:
            with self.subTest(id=item.get("id")):
                if item["domain"] in guided:
                    self.assertTrue(item.get("source", "").strip(), "no source")

    def test_the_counts_by_domain_and_grade(self):
        total = len(self.items)
        by_domain = {d["domain"]: sum(1 for item in self.items if item["domain"] == d["domain"])
                     for d in self.domains}
        by_grade = {g: sum(1 for item in self.items if item["grade"] == g) for g in GRADES}
        print(f"\nbank: {total} items; "
              + ", ".join(f"{domain} {count}" for domain, count in by_domain.items()) + "; "
              + ", ".join(f"grade {grade} {count}" for grade, count in by_grade.items()))
        self.assertGreaterEqual(total, MOST_ITEMS)
        for domain, count in by_domain.items():
            with self.subTest(domain=domain):
                self.assertGreaterEqual(count, LEAST_PER_DOMAIN)
        for grade, count in by_grade.items():
            with self.subTest(grade=grade):
                self.assertGreaterEqual(count, LEAST_GRADE_SHARE * total)

    def test_no_length_cue(self):
        self.assertTrue(self.items, "the bank is empty")
        figures = ["", "length cue, in characters as shown:"]
        scores = {}
        for count in (3, 4):
            chance = 1 / count
            for pick in ("longest", "shortest"):
                score = cue_score(self.items, count, pick == "longest")
                scores[(count, pick)] = (score, chance + CUE_MARGIN)
                figures.append(f"  {count} options, always the {pick}: {score:.1%} "
                               f"(chance {chance:.1%}, at most {chance + CUE_MARGIN:.1%})")
        unique = sum(1 for item in self.items
                     if all(len(item["answer"]) > len(w) for w in item["wrong"]))
        share = unique / len(self.items)
        figures.append(f"  the answer the one longest option in {share:.1%} of the items "
                       f"(at most {UNIQUELY_LONGEST_SHARE:.0%})")
        print("\n".join(figures))
        for (count, pick), (score, most) in scores.items():
            with self.subTest(options=count, pick=pick):
                self.assertLessEqual(score, most)
        self.assertLessEqual(share, UNIQUELY_LONGEST_SHARE)


class LengthCueTest(unittest.TestCase):
    """The figures on small banks worked out by hand."""

    CASES = [
        # (answer and wrong answers, count, longest, score)
        (("가나다라", ["가", "가나", "가나다"]), 3, True, 1.0),
        (("가나다라", ["가", "가나", "가나다"]), 4, False, 0.0),
        (("가", ["가나", "가나", "가나다"]), 3, False, 1.0),
        # A tie of two is half a point; with three options, each pair of the three wrong.
        (("가나", ["가나", "가", "가"]), 3, True, (1 / 2 + 1 / 2 + 1) / 3),
        (("가나", ["가나", "가나", "가나"]), 4, True, 1 / 4),
        # Spaces count, as they are shown.
        (("가 나", ["가나", "가", "가"]), 4, True, 1.0),
    ]

    def test_scores_of_a_pick_by_length(self):
        for (answer, wrong), count, longest, score in self.CASES:
            with self.subTest(answer=answer, wrong=wrong, count=count, longest=longest):
                item = {"answer": answer, "wrong": wrong}
                self.assertAlmostEqual(cue_score([item], count, longest), score)


if __name__ == "__main__":
    unittest.main()
