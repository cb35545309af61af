"""The co_await check against the shapes g++ 12 miscompiles and the ones it gets right."""

import unittest

from source_check import SourceCheckTest, load

REJECTED = {
    "if": "Task<void> f() {\n  if (co_await g()) co_return;\n}\n",
    "if constexpr": "Task<void> f() {\n  if constexpr (true) {}\n  if (x &&\n      co_await g()) {}\n}\n",
    "while in a loop": "Task<void> f() {\n  for (;;) {\n    while (!co_await cancelled()) {}\n  }\n}\n",
    "do while": "Task<void> f() {\n  do {\n  } while (co_await more());\n}\n",
    "for header": "Task<void> f() {\n  for (auto row : co_await rows()) use(row);\n}\n",
    "switch": "Task<void> f() {\n  switch (co_await kind()) { default: break; }\n}\n",
    "ternary": "Task<int> f() {\n  int x = ready ? 1\n                : co_await g();\n}\n",
    "gtest macro": "Task<void> f() {\n  EXPECT_TRUE(co_await g());\n}\n",
    "assert": "Task<void> f() {\n  assert(co_await g());\n}\n",
    "unbraced if body": "Task<void> f() {\n  if (ready) co_await g();\n}\n",
    "unbraced loop body": "Task<void> f() {\n  for (int i = 0; i < n; ++i)\n    x = co_await g();\n}\n",
    "lambda copying": "Task<void> f() {\n  co_await runOn(pool, [s] { use(s); });\n}\n",
    "lambda moving, on the next line": "Task<void> f() {\n  auto r = co_await pull(tag,\n      [p = std::move(p)](int v) { p(v); });\n}\n",
    "lambda copying all": "Task<void> f() {\n  co_await g([=]() mutable { use(s); });\n}\n",
    "braced temporary": "Task<void> f() {\n  co_await send(Options{.text = s, .rows = rows});\n}\n",
    "braced argument": "Task<void> f() {\n  auto r = co_await g(x, {1, 2});\n}\n",
    "lambda beside a reference": "Task<void> f() {\n  co_await g(x, [this, id]() -> int { return id; });\n}\n",
    "lambda copying an element": "Task<void> f() {\n  co_await runOn(pool, [v = w[0]] { use(v); });\n}\n",
}

ACCEPTED = {
    "bound first": "Task<void> f() {\n  bool stop = co_await cancelled();\n  if (stop) co_return;\n}\n",
    "in a comment": "// if (co_await x) is not allowed\n/* while (co_await y) */\nint a = b ? 1 : 2;\n",
    "in a string": 'auto text = "if (co_await x) ? :";\nauto raw = R"(while (co_await y))";\n',
    "digit separators": "int big = cond ? 1'000 : 2'000;\nTask<void> f() { co_await g(); }\n",
    "condition apart from the await": "Task<void> f() {\n  if (ready) {\n    co_await g();\n  }\n}\n",
    "lambda by reference": "Task<void> f() {\n  co_await runOn(pool, [&, this] { use(s); });\n  co_await g([&out, &n = count] {});\n}\n",
    "lambda named first": "Task<void> f() {\n  auto job = [s] { use(s); };\n  co_await runOn(pool, job);\n}\n",
    "subscript": "Task<void> f() {\n  int v = co_await g(rows[i], table[k](1));\n}\n",
    "empty braces": "Task<void> f() {\n  co_await g({}, Callback{});\n}\n",
    "braces inside a lambda's body": "Task<void> f() {\n  co_await runOn(pool, [&] { return Result{.a = 1}; });\n}\n",
    "the awaiter's own operator": "struct T {\n  Awaiter operator co_await() && noexcept { return Awaiter{frame_}; }\n};\n",
    "lambda after the statement": "Task<void> f() {\n  co_await g();\n  auto h = [s] {};\n}\n",
    "reference to a call's result": "Task<void> f() {\n  co_await runOn(pool, [&r = f(x, y)] { use(r); });\n}\n",
    "reference to an element": "Task<void> f() {\n  co_await runOn(pool, [&v = w[0]] { return Row{v}; });\n}\n",
}


class CheckCoawait(SourceCheckTest):
    check = load("check-coawait.py")
    sample = "Sample.cpp"

    def test_rejects_the_miscompiled_shapes_on_the_awaits_line(self):
        self.assert_each_found_once(REJECTED, lambda finding, line: self.assertIn("co_await", line))

    def test_accepts_awaits_bound_to_variables_and_text_that_only_mentions_them(self):
        self.assert_none_found(ACCEPTED)

    def test_fails_naming_the_file_and_line_and_reads_only_sources(self):
        code, report = self.run_over({"Bad.h": REJECTED["switch"], "notes.txt": REJECTED["if"]})
        self.assertEqual(code, 1)
        self.assertIn("Bad.h:2: co_await in the condition of switch", report)
        self.assertNotIn("notes.txt", report)
        self.assertEqual(self.run_over({"Bad.h": ACCEPTED["bound first"]}), (0, ""))


if __name__ == "__main__":
    unittest.main()
