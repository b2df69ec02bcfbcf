#!/usr/bin/env python3
"""Writes a benchmark project: PROJECT.ini with six languages and its text
folder PROJECT/ holding Languages.ini and one file per language, N texts in
20 groups, in the form the editor writes (keys last to first, CR LF).

The translations are ~45 bytes on average and mix what real ones hold: line
breaks, carriage returns, the Windows-1252 ellipsis (0x85) and other high
bytes, backslashes, quotes, '=' and '#' (first and later in a value), plus a
few texts left untranslated in some languages. The output depends only on N.
Strings hold byte values: written as latin-1, they are the Windows-1252 bytes
the editor stores.

usage: make_project.py N PROJECT.ini
"""
import os
import random
import sys

LANGUAGES = [  # Name, File, Prefix, Folder, ASRLang, DSLang
    ("English", "English", "eng", "", 2, 1),
    ("Fran\xe7ais", "French", "fre", "/fre", 4, 2),
    ("Italiano", "Italian", "ita", "/ita", 7, 4),
    ("Deutsch", "German", "ger", "/ger", 6, 3),
    ("Espa\xf1ol", "Spanish", "spa", "/spa", 5, 5),
    ("Nederlands", "Dutch", "dut", "/dut", 6, 8),
]
GROUPS = 20
WORDS = ["Press", "start", "to", "continue", "the", "quest", "and", "find", "golden",
         "key", "door", "level", "player", "score", "\xe9t\xe9", "Stra\xdfe", "ni\xf1o",
         "\"quoted\"", "a=b", "C:\\path", "100%", "50\x80", "(c)"]
PREFIXES = ["MENU", "HUD", "HELP", "MP", "DATA", "GEN", "ITEM", "QUEST", "NPC", "UI"]


def translation(rng, lang, i):
    words = [rng.choice(WORDS) for _ in range(rng.randint(3, 9))]
    text = " ".join(words) + " %s %d" % (LANGUAGES[lang][2], i)
    roll = rng.random()
    if roll < 0.10:
        text = text.replace(" ", "\n", 1)
    elif roll < 0.12:
        text += "\r\nmore"
    elif roll < 0.16:
        text += "\x85"
    elif roll < 0.17:
        text = "#" + text
    elif roll < 0.18:
        text = "Player #%d" % i
    elif roll < 0.19:
        text = ""
    return text


def escape(text):
    return text.replace("\x85", "...").replace("\n", "\\n").replace("\r", "\\r")


def write(path, lines):
    with open(path, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("latin-1"))


def file_info():
    return ["", "[FILE_INFO]", "__rev,13=1", "TargetPlatform,13=5"]


def main():
    count, project = int(sys.argv[1]), sys.argv[2]
    folder = project[:-4]
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(count)

    lines = ["[Languages]", "Num,13=%d" % len(LANGUAGES)]
    for n, (name, file, prefix, sub, asr, ds) in enumerate(LANGUAGES):
        lines += ["", "[Lang_%d]" % n, "ASRLang,7=%d" % asr, "DSLang,11=%d" % ds,
                  "Folder,35=" + sub, "Prefix,35=" + prefix, "Name,35=" + name,
                  "File,35=" + file]
    write(project, lines + file_info())

    groups = []
    for g in range(GROUPS):
        groups.append(("Group %d %s" % (g, PREFIXES[g % len(PREFIXES)]),
                       rng.choice([0, 0, 2, 5]), rng.choice([0, 24, 40, 120])))
    ids = ["%s_%s_%07d" % (PREFIXES[i % len(PREFIXES)], rng.choice(WORDS[:14]).upper(), i)
           for i in range(count)]
    group_of = [rng.randrange(GROUPS) for _ in range(count)]

    lines = ["[Groups]"]
    for g in range(GROUPS - 1, -1, -1):
        name, low, high = groups[g]
        if high:
            lines.append("Max_%d,9=%d" % (g, high))
        if low:
            lines.append("Min_%d,9=%d" % (g, low))
        lines.append("%d,35=%s" % (g, name))
    lines += ["Num,13=%d" % GROUPS, "", "[ID_List]"]
    for i in range(count - 1, -1, -1):
        lines += ["%dGRP,13=%d" % (i, group_of[i]), "%d,35=%s" % (i, ids[i])]
    lines.append("Num,13=%d" % count)
    write(os.path.join(folder, "Languages.ini"), lines + file_info())

    by_group = [[] for _ in range(GROUPS)]
    for i in range(count):
        by_group[group_of[i]].append(i)
    for lang in range(len(LANGUAGES)):
        lines = ["[Texts]"]
        for g in range(GROUPS - 1, -1, -1):
            for i in reversed(by_group[g]):
                if lang > 0 and rng.random() < 0.02:
                    continue  # untranslated: the key is missing
                lines.append("%s,35=%s" % (ids[i], escape(translation(rng, lang, i))))
        write(os.path.join(folder, LANGUAGES[lang][1] + ".ini"), lines + file_info())


if __name__ == "__main__":
    main()
