#!/usr/bin/env python3
"""Writes the made-up name lists of the rules (people and places) as text.

The lists are committed; this script only records how they were first made,
so that a list can be regrown with the same style. Each output line is one
quoted entry, ready to be included into a C++ array."""
import os
import random
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'Classes', 'rules', 'names')
rng = random.Random(20260213)

ONSETS = ['b', 'br', 'c', 'ch', 'd', 'dr', 'f', 'g', 'gr', 'h', 'j', 'k', 'kr', 'l', 'm', 'n', 'p', 'r', 's', 'sh',
          'st', 't', 'th', 'tr', 'v', 'w', 'z', '']
VOWELS = ['a', 'e', 'i', 'o', 'u', 'ae', 'ia', 'ei', 'y', 'ou']
CODAS = ['', '', 'n', 'r', 'l', 's', 'th', 'k', 'm', 'x', 'nd', 'rn', 'sk']
FEMALE_ENDS = ['a', 'ia', 'ne', 'elle', 'ra', 'lyn', 'issa', 'eth', 'ora', 'ine', 'wen', 'essa', 'ya', 'ie']
MALE_ENDS = ['an', 'or', 'us', 'ek', 'on', 'ar', 'ius', 'em', 'ov', 'ard', 'is', 'in', 'o', 'ath']
FAMILY_ENDS = ['son', 'ley', 'ford', 'ton', 'wick', 'more', 'ard', 'ovic', 'ez', 'ski', 'ane', 'ell', 'ven', 'ar',
               'berg', 'holt', 'ridge', 'field', 'ar', 'ick']


def syllable():
    return rng.choice(ONSETS) + rng.choice(VOWELS) + rng.choice(CODAS)


def word(ends, syllables=(1, 2)):
    for _ in range(100):
        count = 1 if rng.random() < 0.7 else rng.randint(*syllables)
        text = ''.join(syllable() for _ in range(count)) + rng.choice(ends)
        if 4 <= len(text) <= 9 and not any(c * 3 in text for c in 'aeiouy'):
            return text.capitalize()
    raise RuntimeError('no word')


def distinct(make, count, taken):
    names = []
    while len(names) < count:
        name = make()
        if name not in taken:
            taken.add(name)
            names.append(name)
    return names


def with_repeats(names, total):
    """Pads a list of distinct names to its size with repeated entries."""
    repeats = [names[i] for i in rng.sample(range(len(names)), total - len(names))]
    out = list(names)
    for name in repeats:
        out.insert(rng.randrange(len(out) + 1), name)
    return out


def write(name, entries):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name), 'w') as f:
        for entry in entries:
            f.write('"%s",\n' % entry.replace('"', '\\"'))


def people():
    taken = set()
    write('female_given.inc', with_repeats(distinct(lambda: word(FEMALE_ENDS), 245, taken), 255))
    write('male_given.inc', with_repeats(distinct(lambda: word(MALE_ENDS), 244, taken), 248))
    write('common_family.inc', with_repeats(distinct(lambda: word(FAMILY_ENDS), 246, taken), 248))
    # Each house its own style: particles, hyphens or single words.
    styles = {
        1: (13, lambda: 'Ve ' + word(['ivo', 'azo', 'eve', 'ira'])),
        2: (12, lambda: word(['ed', 'az', 'ak', 'ov'])),
        3: (12, lambda: 'Raz-' + word(['ad', 'iz', 'ar', 'um'])),
        4: (10, lambda: 'de ' + word(['ure', 'aine', 'ival', 'ont'])),
        5: (12, lambda: 'Ziv ' + word(['az', 'ek', 'orn', 'ash'])),
        6: (12, lambda: 'von ' + word(['stahl', 'sang', 'gard', 'heim'])),
        7: (13, lambda: word(['ovav', 'uzo', 'avo', 'ezu'])),
        8: (10, lambda: 'del ' + word(['mesa', 'alto', 'vista', 'cima'])),
        9: (12, lambda: word(['uva', 'erin', 'ova', 'ever'])),
    }
    for faction, (count, make) in styles.items():
        write('family_faction_%d.inc' % faction, distinct(make, count, taken))
    xeno = lambda: "%s'%s" % (word(['k', 'x', 'z', 'q'], (1, 1)), word(['th', 'ix', 'ul', 'ssa'], (1, 1)).lower())
    write('xeno_rideze.inc', distinct(xeno, 13, taken))
    write('xeno_duvori.inc', distinct(xeno, 13, taken))


PLACE_ENDS = ['os', 'ar', 'is', 'on', 'eth', 'ia', 'ax', 'um', 'ir', 'ane', 'or', 'el', 'ath', 'ova', 'enn', 'yx']
GENERIC = ['Prime', 'Landing', 'Reach', 'Gate', 'Haven', 'Major', 'Minor', 'Ring', 'Outpost']
GREEK = ['Alpha', 'Beta', 'Gamma', 'Delta', 'Epsilon', 'Zeta', 'Theta', 'Kappa', 'Sigma', 'Tau', 'Omega']
NUMERALS = ['II', 'III', 'IV', 'V', 'VI', 'VII', 'IX', 'XI']
ADJECTIVES = ['Iron', 'Ashen', 'Silent', 'Hollow', 'Broken', 'Burning', 'Cold', 'Red', 'Golden', 'Shattered',
              'Outer', 'Inner', 'Far', 'Black', 'Pale', 'Crimson', 'Sunken', 'Lost', 'Bright', 'Grey']
ORDINALS = ['First', 'Second', 'Third', 'Fourth', 'Fifth', 'Sixth', 'Seventh', 'Eighth', 'Ninth', 'Tenth']
NOUNS = ['Anvil', 'Crown', 'Lantern', 'Thorn', 'Serpent', 'Hammer', 'Needle', 'Cradle', 'Ember', 'Spire']


def place():
    return word(PLACE_ENDS, (1, 2))


def duplicate_slots(names, total):
    """Pads to total by repeating entries in extra slots."""
    return with_repeats(names, total)


def places():
    taken = set()
    # Quadrants: one or two words, then the drawn word.
    def quadrant():
        return place() if rng.random() < 0.7 else rng.choice(ADJECTIVES) + ' ' + place()
    v1 = [n + ' %s' for n in duplicate_slots(distinct(quadrant, 227, taken), 229)]
    v2 = list(v1)
    changed = [i for i in rng.sample(range(229), 12) if v1.count(v1[i]) == 1][:2]
    for i, name in zip(changed, distinct(quadrant, 2, taken)):
        v2[i] = name + ' %s'
    extra = [n + ' %s' for n in distinct(quadrant, 39, taken)]
    extra.insert(rng.randrange(40), extra[0])  # one extra pattern stands twice
    v2 += extra
    write('quadrant_patterns_v1.inc', v1)
    write('quadrant_patterns_v2.inc', v2)

    def planet():
        base = place()
        roll = rng.random()
        if roll < 0.12:
            return base + ' ' + rng.choice(GENERIC)
        if roll < 0.2:
            return base + ' ' + rng.choice(GREEK)
        if roll < 0.28:
            return base + ' ' + rng.choice(NUMERALS)
        return base
    p1 = distinct(planet, 372, taken)
    p2 = list(p1)
    for i, name in zip(rng.sample(range(372), 2), distinct(planet, 2, taken)):
        p2[i] = name
    p2 += distinct(planet, 79, taken)
    write('planet_names_v1.inc', p1)
    write('planet_names_v2.inc', p2)

    write('settlement_names.inc', duplicate_slots(distinct(place, 271, taken), 272))

    def station():
        roll = rng.random()
        if roll < 0.25:
            return '%s-%d' % (rng.choice('KQRTVXZ'), rng.randint(2, 99))
        if roll < 0.35:
            return '%s %d' % (rng.choice(['Relay', 'Depot', 'Array', 'Platform', 'Yard']), rng.randint(2, 40))
        return place()
    write('station_names.inc', duplicate_slots(distinct(station, 265, taken), 271))

    def wild():
        roll = rng.random()
        if roll < 0.55:
            return place()
        return rng.choice(ADJECTIVES + NOUNS)
    wilds = ORDINALS[:6] + distinct(wild, 96, taken | set(ORDINALS))
    rng.shuffle(wilds)
    write('wilderness_names.inc', wilds)


if __name__ == '__main__':
    people()
    places()
