"""The texts of the app (string literals in src/app's C++ and QML) name what a Linux user has:
no engine, app, place or permission of another system. The spellings below are the only ones
left, each for its reason; comments are not searched."""

import re
import unittest

from source_check import ROOT, load

APP = ROOT / "src" / "app"
# The view checks' reading of comments serves the C++ as well.
_views = load("check-text-formats.py")
WORDS = re.compile(r"Parakeet|Apple|AirPods|Reminders|Nemotron|screenCaptureKit|macCall|\bMac\b|macOS|iPhone|eventKit")
STRING = re.compile(r'"(?:[^"\\\n]|\\.)*"')

# (file below src/app, spelling): why it stays.
ALLOWED = {
    ("capture/CapturePlan.cpp", "screenCaptureKit"): "the stored engine text that files and peers read",
    ("store/SystemAudioEngine.h", "screenCaptureKit"): "the stored engine text that files and peers read",
    ("speech/HardwareProfile.cpp", "Apple"): "a processor-name prefix that is removed, never shown",
    ("recorder/RecordingTitlePresentation.cpp", "iPhone"): "the stored default titles of earlier recordings",
    ("speech/SpeakerEngine.cpp", "Nemotron"): "the model's name, shown only for a stored choice of it",
    ("speakers/SpeakerEngineSettings.cpp", "Nemotron"): "shown only where the model is on this computer",
    ("speakers/SpeakerModelProgress.cpp", "Nemotron"): "shown only while that model is prepared",
}


def findings(root):
    """(file, line, spelling, literal) of every listed word inside a string literal."""
    found = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".cpp", ".h", ".qml"):
            continue
        name = path.relative_to(root).as_posix()
        for number, line in enumerate(_views.blank_comments(path.read_text()).splitlines(), 1):
            for literal in STRING.findall(line):
                for word in WORDS.findall(literal):
                    found.append((name, number, word, literal))
    return found


class LinuxWords(unittest.TestCase):
    def test_the_apps_texts_name_only_what_a_linux_user_has(self):
        unexpected = [f"{name}:{number}: {literal}" for name, number, word, literal in findings(APP)
                      if (name, word) not in ALLOWED]
        self.assertEqual(unexpected, [])

    def test_every_allowed_spelling_is_still_needed(self):
        used = {(name, word) for name, _, word, _ in findings(APP)}
        self.assertEqual(sorted(set(ALLOWED) - used), [])

    def test_comments_are_not_searched_but_literals_are(self):
        source = '// Parakeet\n/* AirPods */\nauto a = "On-device (Parakeet)"; // "Mac"\n'
        self.assertEqual(_views.blank_comments(source).count("Parakeet"), 1)
        self.assertNotIn("AirPods", _views.blank_comments(source))
        self.assertNotIn("Mac", _views.blank_comments(source))


if __name__ == "__main__":
    unittest.main()
