#!/usr/bin/env python3
"""docs/content/questions.md, the question bank for its readers, is what scripts/make_content.py
makes from the bank as it stands. Usage: questions_review_test.py [unittest args]"""

import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "scripts"))
import make_content  # noqa: E402

COMMITTED = ROOT / "docs" / "content" / "questions.md"


class QuestionsReviewTest(unittest.TestCase):
    def test_the_review_file_is_current(self):
        with tempfile.TemporaryDirectory() as folder:
            made = pathlib.Path(folder) / "questions.md"
            subprocess.run([sys.executable, str(ROOT / "scripts" / "make_content.py"),
                            "--review", str(made)], check=True)
            fresh = made.read_text(encoding="utf-8")
        committed = COMMITTED.read_text(encoding="utf-8") if COMMITTED.exists() else ""
        # Not assertEqual's diff of two long files: the command that mends it.
        self.assertTrue(fresh == committed,
                        f"{COMMITTED.relative_to(ROOT)} is not what the bank makes; run "
                        f"{make_content.REVIEW_COMMAND} and commit it")


if __name__ == "__main__":
    unittest.main()
