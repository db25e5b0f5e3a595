#!/usr/bin/env python3
"""Names the template galaxies' gates after the quadrants they join.

A gate is named "<first>-<second> Gate" after the stems of its two
quadrants; the quadrants past the twentieth take their stems from the
committed list gate_words.txt (one word a line, in quadrant order from
quadrant 21), so that no two gates share a name and none carries a number.
Rewrites the name column of the MapGate tables given as arguments."""
import csv
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
WORDS = [line.strip() for line in open(os.path.join(HERE, 'gate_words.txt')) if line.strip()]
NUMBERED = re.compile(r'([A-Z][a-z]+)(\d+)')


def stem(match):
    number = int(match.group(2))
    return WORDS[number - 21]


for path in sys.argv[1:]:
    with open(path, newline='') as f:
        rows = list(csv.reader(f, delimiter='\t'))
    column = rows[0].index('name')
    for row in rows[1:]:
        row[column] = NUMBERED.sub(stem, row[column])
    names = [row[column] for row in rows[1:]]
    if len(set(names)) != len(names):
        sys.exit(path + ': two gates share a name')
    with open(path, 'w', newline='') as f:
        csv.writer(f, delimiter='\t', lineterminator='\n').writerows(rows)
