#!/usr/bin/python3
"""The Debian package, judged by Debian's own tools, and the program in it played once.

Usage: package_test.py PACKAGE.deb [unittest arguments]

The package's fields and file list come from dpkg-deb, its verdict from lintian, its desktop
entries' from desktop-file-validate and its metainfo's from appstreamcli. The played case
unpacks it with dpkg-deb -x into a temporary root and runs the program there on an Xvfb display
with a temporary HOME, as desktop_play_test.py runs the built one.
"""
import configparser
import gzip
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from html.parser import HTMLParser

from desktop_play_test import Desktop, LOG_NAME, Player, is_question

PACKAGE = ""
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 192, 256, 512)
HANGUL = re.compile(r"[\uac00-\ud7a3]")
# The desktop entries' id is the program's name, not a reversed domain name: the project has no
# domain of its own to name it after.
ACCEPTED_APPSTREAM_WARNINGS = {"cid-desktopapp-is-not-rdns"}


def run(args, **kwargs):
    return subprocess.run(args, check=True, timeout=120, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True, **kwargs)


def files_under(root):
    """The paths of everything under `root` but folders, relative to it."""
    found = set()
    for folder, _, names in os.walk(root):
        found.update(os.path.relpath(os.path.join(folder, name), root) for name in names)
    return found


def expected_files():
    files = {
        "usr/games/seulgigotgan",
        "usr/games/seulgigotgan-report",
        "usr/share/applications/seulgigotgan.desktop",
        "usr/share/applications/seulgigotgan-report.desktop",
        "usr/share/metainfo/seulgigotgan.metainfo.xml",
        "usr/share/icons/hicolor/scalable/apps/seulgigotgan.svg",
        "usr/share/man/man6/seulgigotgan.6.gz",
        "usr/share/man/man6/seulgigotgan-report.6.gz",
        "usr/share/doc/seulgigotgan/copyright",
        "usr/share/doc/seulgigotgan/changelog.gz",
        "usr/share/doc/seulgigotgan/RESEARCH_BASIS.md",
        "usr/share/doc/seulgigotgan/RESEARCH_BASIS.html",
        "usr/share/doc-base/seulgigotgan-research",
    }
    files.update(f"usr/share/icons/hicolor/{n}x{n}/apps/seulgigotgan.png" for n in ICON_SIZES)
    assets = os.path.join(SOURCE, "game", "assets")
    files.update(os.path.join("usr/share/seulgigotgan/assets", path)
                 for path in files_under(assets))
    # The built-in face, cut from the content at build time.
    files.add("usr/share/seulgigotgan/assets/fonts/NotoSansCJKkr-Bold-subset.otf")
    return files


def unpack(case):
    root = tempfile.mkdtemp(prefix="seulgigotgan_package_")
    case.addClassCleanup(run, ["rm", "-rf", root])
    run(["dpkg-deb", "-x", PACKAGE, root])
    return root


def desktop_entry(path):
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str  # keys are case-sensitive
    parser.read(path, encoding="utf-8")
    return parser["Desktop Entry"]


class PackageTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.root = unpack(cls)
        control = run(["dpkg-deb", "-f", PACKAGE]).stdout
        cls.fields = dict(re.findall(r"^(\S+): (.*)$", control, re.M))
        cls.listing = run(["dpkg-deb", "-c", PACKAGE]).stdout.splitlines()

    def test_file_list(self):
        entries = {}
        for line in self.listing:
            mode, owner, _, _, _, path = line.split(None, 5)
            entries[path.removeprefix("./").rstrip("/")] = (mode, owner)
        files = {path for path, (mode, _) in entries.items() if not mode.startswith("d")}
        self.assertEqual(files, expected_files())
        for path, (mode, owner) in entries.items():
            self.assertEqual(owner, "root/root", path)
            if mode.startswith("d"):
                self.assertEqual(mode, "drwxr-xr-x", path)
            elif path.startswith("usr/games/"):
                self.assertEqual(mode, "-rwxr-xr-x", path)
            else:
                self.assertEqual(mode, "-rw-r--r--", path)

    def test_fields(self):
        version = re.fullmatch(r"seulgigotgan_(.+)_amd64\.deb", os.path.basename(PACKAGE))
        self.assertIsNotNone(version, PACKAGE)
        fields = self.fields
        self.assertEqual((fields["Package"], fields["Version"], fields["Architecture"]),
                         ("seulgigotgan", version.group(1), "amd64"))
        self.assertEqual(fields["Section"], "games")
        depends = [re.match(r"[^\s(]+", alternative.strip()).group(0)
                   for relation in fields["Depends"].split(",")
                   for alternative in relation.split("|")]
        for library in (r"libsdl2-2\.0-\d+", r"libsdl2-ttf-2\.0-\d+", r"libfontconfig\d+"):
            self.assertTrue(any(re.fullmatch(library, name) for name in depends),
                            f"{library} in Depends: {fields['Depends']}")

    def test_lintian_finds_no_errors(self):
        verdict = subprocess.run(["lintian", "--display-info", "--fail-on", "error", PACKAGE],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                 timeout=300)
        print(f"lintian:\n{verdict.stdout}", file=sys.stderr)
        self.assertEqual(verdict.returncode, 0, verdict.stdout)
        self.assertNotRegex(verdict.stdout, r"(?m)^E: ")

    def test_desktop_entries(self):
        applications = os.path.join(self.root, "usr/share/applications")
        for name in ("seulgigotgan.desktop", "seulgigotgan-report.desktop"):
            with self.subTest(name):
                path = os.path.join(applications, name)
                # Hints (two main categories, as asked for) are no faults.
                checked = subprocess.run(["desktop-file-validate", path], stdout=subprocess.PIPE,
                                         stderr=subprocess.STDOUT, text=True, timeout=60)
                self.assertEqual(checked.returncode, 0, checked.stdout)
                self.assertNotRegex(checked.stdout, r"error|warning")
        game = desktop_entry(os.path.join(applications, "seulgigotgan.desktop"))
        report = desktop_entry(os.path.join(applications, "seulgigotgan-report.desktop"))
        self.assertEqual((game["Name"], report["Name"]), ("슬기곳간", "슬기곳간 기록"))
        for entry in game, report:
            self.assertRegex(entry["Comment"], HANGUL)
            self.assertTrue({"Education", "Game"} <= set(entry["Categories"].split(";")))
            program = entry["Exec"].split()[0]
            self.assertTrue(os.access(os.path.join(self.root, "usr/games", program), os.X_OK),
                            program)
            self.assertEqual(entry["Icon"], "seulgigotgan")
        self.assertEqual(report["TryExec"], "seulgigotgan-report")

    def test_metainfo(self):
        path = os.path.join(self.root, "usr/share/metainfo/seulgigotgan.metainfo.xml")
        checked = subprocess.run(["appstreamcli", "validate", "--no-net", "--no-color", path],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                 timeout=60)
        self.assertNotRegex(checked.stdout, r"(?m)^E:", checked.stdout)
        warnings = set(re.findall(r"(?m)^W: \S+ (\S+)", checked.stdout))
        self.assertLessEqual(warnings, ACCEPTED_APPSTREAM_WARNINGS, checked.stdout)
        component = ElementTree.parse(path).getroot()
        self.assertEqual(component.findtext("launchable"), "seulgigotgan.desktop")
        self.assertTrue(os.path.exists(
            os.path.join(self.root, "usr/share/applications", component.findtext("launchable"))))
        self.assertEqual(component.find("releases/release").get("version"),
                         self.fields["Version"])

    def test_changelog_names_the_packages_version(self):
        with gzip.open(os.path.join(self.root, "usr/share/doc/seulgigotgan/changelog.gz"),
                       "rt", encoding="utf-8") as file:
            first = file.readline()
        self.assertEqual(first.split()[:2], ["seulgigotgan", f"({self.fields['Version']})"])

    def test_man_page_names_the_session_file_of_the_content(self):
        with open(os.path.join(SOURCE, "game/content/facts.json"), encoding="utf-8") as file:
            facts = json.load(file)
        with gzip.open(os.path.join(self.root, "usr/share/man/man6/seulgigotgan.6.gz"),
                       "rt", encoding="utf-8") as file:
            page = file.read()
        self.assertIn(f".IR {facts['sessionFile']} ,\n", page)
        self.assertIn(f"{facts['levels']} levels of {facts['questionsPerLevel']} questions", page)
        self.assertNotIn("@", page)

    def test_copyright_is_machine_readable_and_holds_the_fonts_licence(self):
        with open(os.path.join(self.root, "usr/share/doc/seulgigotgan/copyright"),
                  encoding="utf-8") as file:
            text = file.read()
        self.assertTrue(text.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        with open(os.path.join(SOURCE, "game/assets/fonts/OFL.txt"), encoding="utf-8") as file:
            licence = file.read()
        licence = licence[licence.index("SIL OPEN FONT LICENSE"):]
        # The standalone paragraph, not the font's Files paragraph that names it.
        paragraph = text[text.index("\n\nLicense: OFL-1.1\n") + 2:]
        body = "\n".join("" if line == " ." else line[1:] for line in paragraph.splitlines()[1:])
        self.assertEqual(" ".join(body.split()).removeprefix("-" * 59 + " "),
                         " ".join(licence.split()))

    def test_our_code_is_under_apache_2_and_the_face_under_its_ofl(self):
        with open(os.path.join(self.root, "usr/share/doc/seulgigotgan/copyright"),
                  encoding="utf-8") as file:
            paragraphs = file.read().split("\n\n")
        licences = {}
        for paragraph in paragraphs:
            fields = dict(re.findall(r"(?m)^(Files|License): (.*)$", paragraph))
            if "Files" in fields:
                licences[fields["Files"]] = fields.get("License")
        self.assertEqual(licences, {"*": "Apache-2.0",
                                    "assets/fonts/NotoSansCJKkr-Bold-subset.otf": "OFL-1.1"})
        component = ElementTree.parse(
            os.path.join(self.root, "usr/share/metainfo/seulgigotgan.metainfo.xml")).getroot()
        self.assertEqual(component.findtext("project_license"), "Apache-2.0")
        with open(os.path.join(SOURCE, "package.json"), encoding="utf-8") as file:
            self.assertEqual(json.load(file)["license"], "Apache-2.0")
        with open(os.path.join(SOURCE, "LICENSE"), encoding="utf-8") as ours, \
                open("/usr/share/common-licenses/Apache-2.0", encoding="utf-8") as debians:
            self.assertEqual(ours.read(), debians.read())

    def test_research_note_is_also_a_rendered_page(self):
        with open(os.path.join(SOURCE, "RESEARCH_BASIS.md"), encoding="utf-8") as file:
            headings = [re.sub(r"^#+ ", "", line) for line in file.read().splitlines()
                        if re.match(r"#{1,3} ", line)]
        page = NotePage()
        with open(os.path.join(self.root, "usr/share/doc/seulgigotgan/RESEARCH_BASIS.html"),
                  encoding="utf-8") as file:
            page.feed(file.read())
        self.assertEqual(page.headings, headings)
        text = "".join(page.text)
        for markup in ("## ", "**", "`"):
            self.assertNotIn(markup, text)
        # Whole by itself: no file beside it is asked for.
        self.assertEqual(page.links, [])


class NotePage(HTMLParser):
    """The headings, the text and the linked files of an HTML page."""

    def __init__(self):
        super().__init__()
        self.headings, self.text, self.links = [], [], []
        self._heading = None

    def handle_starttag(self, tag, attrs):
        if tag in ("h1", "h2", "h3"):
            self._heading = []
        self.links += [value for name, value in attrs if name in ("src", "href")]

    def handle_endtag(self, tag):
        if tag in ("h1", "h2", "h3") and self._heading is not None:
            self.headings.append("".join(self._heading))
            self._heading = None

    def handle_data(self, data):
        self.text.append(data)
        if self._heading is not None:
            self._heading.append(data)


class InstalledDesktop(Desktop):
    """The program as the package installs it: unpacked into a root of its own."""

    def place_program(self):
        self.installed = os.path.join(self.root, "installed")
        run(["dpkg-deb", "-x", PACKAGE, self.installed])
        # SDL's own default under HOME, as a user's desktop session has it.
        self.env.pop("XDG_DATA_HOME")
        data = os.path.join(self.home, ".local", "share", "seulgigotgan", "seulgigotgan")
        return os.path.join(self.installed, "usr", "games", "seulgigotgan"), \
            os.path.join(data, LOG_NAME)


class InstalledProgramTest(unittest.TestCase):

    def test_one_answer_and_esc_leave_one_stopped_row_in_the_users_data_folder(self):
        desktop = InstalledDesktop(self)
        player = Player(self, desktop)
        unpacked = files_under(desktop.installed)
        desktop.key("space")
        player.answer(1, "space")
        player.wait_feedback_end("the next question", is_question)
        desktop.key("Escape")
        desktop.wait_for("the menu after Esc", lambda s: s.kind == "menu")
        desktop.close_window()

        rows = desktop.rows()
        self.assertEqual([(row[0], row[1], int(row[7]), int(row[8])) for row in rows],
                         [("tollen_50_everyday_problem_solving", "stopped", player.correct,
                           player.wrong)])
        # Though root could write there, nothing is written beside the installed program.
        self.assertEqual(files_under(desktop.installed), unpacked)
        self.assertNotIn("session log:", desktop._output())

        report = run([os.path.join(desktop.installed, "usr/games/seulgigotgan-report"),
                      "--no-open"], env=desktop.env, cwd=desktop.root)
        written = report.stdout.strip()
        self.assertEqual(written, os.path.join(os.path.dirname(desktop.log_path),
                                               "seulgigotgan_records.html"))
        self.assertTrue(os.path.isfile(written))


if __name__ == "__main__":
    if len(sys.argv) < 2 or not os.path.isfile(sys.argv[1]):
        sys.exit("usage: package_test.py PACKAGE.deb [unittest arguments]")
    PACKAGE = os.path.abspath(sys.argv.pop(1))
    unittest.main()
