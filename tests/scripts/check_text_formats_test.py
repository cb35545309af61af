"""The view check that refuses a computed text shown without a text format, against the shapes
it must catch and the ones it must let through."""

import unittest

from source_check import SourceCheckTest, load

REJECTED = {
    "a Text of a model value": "Item {\n    Text {\n        text: model.title\n    }\n}\n",
    "a Label on one line": "Item {\n    Label { text: entry.tags; elide: Text.ElideRight }\n}\n",
    "a joined text": 'Item {\n    Label {\n        text: qsTr("By ") + person.name\n    }\n}\n',
    "a format only in a child": "Item {\n    Label {\n        text: row.excerpt\n"
                                "        Text { textFormat: Text.PlainText; text: \"x\" }\n    }\n}\n",
    "a content item": "Item {\n    Button {\n        contentItem: Label { text: parent.text }\n    }\n}\n",
}

ACCEPTED = {
    "plain text said": "Item {\n    Text {\n        textFormat: Text.PlainText\n        text: model.title\n    }\n}\n",
    "styled text said": "Item {\n    Label { text: notes.html; textFormat: Text.StyledText }\n}\n",
    "a literal": 'Item {\n    Label { text: "Model ID" }\n    Text { text: \'Try\' }\n}\n',
    "a literal with a colon and braces": 'Item {\n    Label { text: "Input: {1} $ / 1M tokens" }\n}\n',
    "no text": "Item {\n    Label { id: spacer; width: 4 }\n}\n",
    "a mention in a comment": "Item {\n    // Label { text: model.title }\n    /* Text { text: x } */\n}\n",
    "a name that only ends in Text": "Item {\n    RichText { text: model.title }\n    Foo.Text2 { text: y }\n}\n",
}


class CheckTextFormats(SourceCheckTest):
    check = load("check-text-formats.py")

    def test_rejects_a_computed_text_without_a_format_on_its_elements_line(self):
        self.assert_each_found_once(REJECTED, lambda finding, line: self.assertRegex(line, r"\b(Text|Label) \{"))

    def test_accepts_said_formats_literals_and_text_that_only_mentions_elements(self):
        self.assert_none_found(ACCEPTED)

    def test_fails_naming_the_file_and_line_and_reads_only_views(self):
        code, report = self.run_over({"Row.qml": REJECTED["a Label on one line"],
                                      "notes.txt": REJECTED["a Text of a model value"]})
        self.assertEqual(code, 1)
        self.assertIn("Row.qml:2: Label shows `entry.tags` without a textFormat", report)
        self.assertNotIn("notes.txt", report)
        self.assertEqual(self.run_over({"Row.qml": ACCEPTED["plain text said"]}), (0, ""))


if __name__ == "__main__":
    unittest.main()
