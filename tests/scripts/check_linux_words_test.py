"""The texts of the app (string literals in src/app's C++ and QML) name what a Linux user has:
no engine, app, place or permission of another system. The spellings below are the only ones
left, each for its reason; comments are not searched."""

import re
import unittest
from pathlib import Path

APP = Path(__file__).resolve().parents[2] / "src" / "app"
WORDS = re.compile(r"Parakeet|Apple|AirPods|Reminders|Nemotron|screenCaptureKit|macCall|\bMac\b|macOS")
STRING = re.compile(r'"(?:[^"\\\n]|\\.)*"')

# (file below src/app, spelling): why it stays.
ALLOWED = {
    ("capture/CapturePlan.cpp", "screenCaptureKit"): "the stored engine text that files and peers read",
    ("store/SystemAudioEngine.h", "screenCaptureKit"): "the stored engine text that files and peers read",
    ("speech/HardwareProfile.cpp", "Apple"): "a processor-name prefix that is removed, never shown",
    ("library/FoldersSection.h", "Apple"): "the paired recorder runs on an iPhone or Apple Watch",
    ("recorder/qt/RecorderDevicesFacade.cpp", "Apple"): "the paired recorder runs on an iPhone or Apple Watch",
    ("speech/SpeakerEngine.cpp", "Nemotron"): "the model's name, shown only for a stored choice of it",
    ("speakers/SpeakerEngineSettings.cpp", "Nemotron"): "shown only where the model is on this computer",
    ("speakers/SpeakerModelProgress.cpp", "Nemotron"): "shown only while that model is prepared",
}


def without_comments(text):
    """The text with // and /* */ comments blanked, strings and line numbers kept."""
    out, i, n = list(text), 0, len(text)
    while i < n:
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out[i:end] = " " * (end - i)
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out[i:end] = [c if c == "\n" else " " for c in text[i:end]]
            i = end
        elif text[i] == '"':
            k = i + 1
            while k < n and text[k] != '"' and text[k] != "\n":
                k += 2 if text[k] == "\\" else 1
            i = k + 1
        else:
            i += 1
    return "".join(out)


def findings(root):
    """(file, line, spelling, literal) of every listed word inside a string literal."""
    found = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".cpp", ".h", ".qml"):
            continue
        name = path.relative_to(root).as_posix()
        for number, line in enumerate(without_comments(path.read_text()).splitlines(), 1):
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
        self.assertEqual(without_comments(source).count("Parakeet"), 1)
        self.assertNotIn("AirPods", without_comments(source))
        self.assertNotIn("Mac", without_comments(source))


if __name__ == "__main__":
    unittest.main()
