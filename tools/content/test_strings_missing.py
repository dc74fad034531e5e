#!/usr/bin/env python3
"""strings-missing must name each fault with its file and key: runs it on a damaged copy of the
sources and string files, then hands it translations to write and checks the files it wrote."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
TOOL = os.path.join(HERE, "strings-missing")


def run(root, *args):
    done = subprocess.run([sys.executable, TOOL, "--root", root, *args], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def edit(path, change):
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    change(doc["strings"])
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        shutil.copytree(os.path.join(ROOT, "src"), os.path.join(tmp, "src"))
        shutil.copytree(os.path.join(ROOT, "assets", "Localizations"), os.path.join(tmp, "assets", "Localizations"))
        strings = os.path.join(tmp, "assets", "Localizations")

        code, out = run(tmp, "--check")
        if code != 0:
            failures.append(f"the shipped strings already fail:\n{out}")

        with open(os.path.join(tmp, "src", "UI", "ProbeScreen.cpp"), "w") as f:
            f.write('void Probe() { label->SetText(GameTexts::Get("probe.title")); }\n'
                    '// GameTexts::Get("probe.commented.out")\n')

        def french(entries):
            entries[:] = [e for e in entries if e["key"] != "btn.play"]
            for e in entries:
                if e["key"] == "level.format":
                    e["value"] = "Niveau"
                if e["key"] == "game.win.btn":
                    e["value"] = "   "
                if e["key"] == "game.pause.title":
                    e["value"] = "Pause\u0301"
                if e["key"] == "joker.D.description.format#one":
                    e["key"] = "joker.D.description.format"
            entries.append({"key": "stale.key", "value": "vieux"})

        def german(entries):
            entries[:] = [e for e in entries if e["key"] != "booster.B.description.format#other"]
            entries.append(dict(entries[0]))

        edit(os.path.join(strings, "French.json"), french)
        edit(os.path.join(strings, "German.json"), german)
        code, out = run(tmp, "--check")
        expected = [
            "English.json: the key 'probe.title' used at src/UI/ProbeScreen.cpp:1 has no English text",
            "Korean.json: the key 'probe.title' used at src/UI/ProbeScreen.cpp:1 is missing",
            "French.json: the key 'btn.play' is missing (used at src/Controllers/Views/BoosterPopup.cpp",
            "French.json: 'level.format' has the placeholders none where English has ['0']",
            "French.json: the value of 'game.win.btn' is empty",
            "French.json: the value of 'game.pause.title' has a combining mark",
            "French.json: 'joker.D.description.format' is written both plainly and by plural category",
            "French.json: the key 'stale.key' is not in English.json",
            "German.json: 'booster.B.description.format' has plural variants but no "
            "'booster.B.description.format#other'",
            "German.json: the key 'counter.multiplicative.format' appears twice",
        ]
        if code != 1:
            failures.append(f"--check answered {code} on damaged strings")
        for line in expected:
            if line not in out:
                failures.append(f"missed: {line}")
        if "probe.commented.out" in out:
            failures.append("a key in a comment was taken for a use")

        # A translator's answer, written back in the English order.
        for name in ("French.json", "German.json"):
            shutil.copyfile(os.path.join(ROOT, "assets", "Localizations", name), os.path.join(strings, name))
        code, out = run(tmp, "--todo")
        todo = json.loads(out) if code == 0 else {}
        if set(todo.get("Japanese", {})) != {"probe.title"}:
            failures.append(f"--todo does not ask Japanese for probe.title: {out[:300]}")
        answer = {language: {"probe.title": f"Probe {language}"} for language in todo}
        answer["German"]["btn.play"] = ""  # not translated yet: left alone
        with open(os.path.join(tmp, "answer.json"), "w", encoding="utf-8") as f:
            json.dump(answer, f, ensure_ascii=False)
        code, out = run(tmp, "--apply", os.path.join(tmp, "answer.json"))
        if code != 0:
            failures.append(f"--apply answered {code}: {out}")
        with open(os.path.join(strings, "German.json"), encoding="utf-8") as f:
            german_after = json.load(f)["strings"]
        if german_after[-1] != {"key": "probe.title", "value": "Probe German"} or \
                [e["key"] for e in german_after[:-1]] != [e["key"] for e in json.load(
                    open(os.path.join(ROOT, "assets", "Localizations", "German.json"), encoding="utf-8"))["strings"]]:
            failures.append("--apply did not add the key after the others, in English order")
        code, out = run(tmp, "--check")
        if code != 0:
            failures.append(f"after --apply the check still fails:\n{out}")

        # A bad answer changes nothing.
        with open(os.path.join(tmp, "bad.json"), "w", encoding="utf-8") as f:
            json.dump({"French": {"btn.play": "Jouer"}, "german": {"btn.play": "Spielen"}}, f)
        before = open(os.path.join(strings, "French.json"), encoding="utf-8").read()
        code, out = run(tmp, "--apply", os.path.join(tmp, "bad.json"))
        if code != 2 or open(os.path.join(strings, "French.json"), encoding="utf-8").read() != before:
            failures.append(f"a bad --apply file was partly written ({code}): {out}")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
