/*
 * Checks what SGDictionary does with its reference-counted values and with its keys of one kind,
 * text or integer. Probes put in as values carry a tag to tell them apart and a count of their
 * references, so a test can see a value being held, replaced, copied or dropped. Key order is read
 * through allKeys, by way of a helper that turns it into plain strings. The random pick depends on
 * the shared generator, which has to be seeded before a draw. Objects made with create belong to
 * the pool, while those made with new or copy are released by the test itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseTestSupport.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "base/SGRandom.h"
#include "base/SGString.h"

namespace {

using sg::SGDictionary;
using sg::SGInteger;
using sg::SGObject;
using sg::SGString;
using sgtest::PoolTest;
using sgtest::Probe;

// Works for text keys alone: the cast to SGString is unchecked, and a dictionary with integer keys
// returns SGInteger objects from allKeys.
std::vector<std::string> keyTexts(const SGDictionary* d)
{
    std::vector<std::string> out;
    sg::SGArray* keys = d->allKeys();
    // An empty dictionary answers null instead of an empty array, so this test has to come before
    // the loop dereferences it.
    if (keys == nullptr) {
        return out;
    }
    for (SGObject* k : *keys) {
        out.push_back(static_cast<SGString*>(k)->getString());
    }
    return out;
}

using DictionaryTest = PoolTest;

// Until the first insertion the key kind is unknown, so lookups and removals by either kind must
// be harmless. Unlike objectForKey, valueForKey never gives null here: a missing key yields an
// empty string object.
TEST_F(DictionaryTest, NewDictionaryIsEmptyEverywhere)
{
    SGDictionary* d = SGDictionary::create();
    EXPECT_EQ(d->count(), 0u);
    EXPECT_EQ(d->allKeys(), nullptr);
    EXPECT_EQ(d->objectForKey("a"), nullptr);
    EXPECT_EQ(d->objectForKey(7), nullptr);
    EXPECT_EQ(d->randomObject(), nullptr);
    EXPECT_EQ(d->getKeyKind(), SGDictionary::kSGDictUnknown);
    d->removeObjectForKey("a");
    d->removeObjectForKey(7);
    d->removeObjectForElement(nullptr);
    ASSERT_NE(d->valueForKey("a"), nullptr);
    EXPECT_STREQ(d->valueForKey("a")->getCString(), "");
}

// A replaced entry is taken out and added again at the end, so the order z, k at the end shows
// more than a swapped value. Setting the value already stored must not release it or retain it
// twice.
TEST_F(DictionaryTest, ReplacingAValueReleasesTheOldAndMovesTheKeyLast)
{
    Probe a(1);
    Probe b(2);
    Probe c(3);
    a.retain();  // stack objects: keep the count above zero throughout
    b.retain();
    c.retain();
    SGDictionary* d = SGDictionary::create();
    d->setObject(&a, "k");
    d->setObject(&c, "z");
    // One reference from construction, one from the retain above and one from the dictionary make
    // 3.
    EXPECT_EQ(a.retainCount(), 3u);
    d->setObject(&a, "k");  // same value again: nothing changes
    EXPECT_EQ(a.retainCount(), 3u);
    EXPECT_EQ(d->count(), 2u);

    d->setObject(&b, "k");
    EXPECT_EQ(d->count(), 2u);
    EXPECT_EQ(d->objectForKey("k"), &b);
    EXPECT_EQ(a.retainCount(), 2u);
    EXPECT_EQ(b.retainCount(), 3u);
    EXPECT_EQ(keyTexts(d), (std::vector<std::string>{"z", "k"}));

    d->removeObjectForKey("k");
    EXPECT_EQ(b.retainCount(), 2u);
    EXPECT_EQ(d->objectForKey("k"), nullptr);
    d->removeAllObjects();
    EXPECT_EQ(c.retainCount(), 2u);
    EXPECT_EQ(d->count(), 0u);
}

// The keys are deliberately unsorted and include the empty text, which counts as an ordinary key.
TEST_F(DictionaryTest, KeysComeOutInInsertionOrder)
{
    SGDictionary* d = SGDictionary::create();
    for (const char* k : {"b", "a", "c", ""}) {
        d->setObject(Probe::create(), k);
    }
    EXPECT_EQ(keyTexts(d), (std::vector<std::string>{"b", "a", "c", ""}));
    // The key array is sized to the number of entries, 4 here, with no spare room.
    EXPECT_EQ(d->allKeys()->capacity(), 4u);
    EXPECT_NE(d->objectForKey(""), nullptr);

    std::vector<std::string> walked;
    SGDICT_FOREACH(d, el)
    {
        // The key is copied into the list before its element is removed, so the record does not
        // depend on the element afterwards.
        walked.push_back(el->getStrKey());
        d->removeObjectForElement(el);  // removal while walking is allowed
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"b", "a", "c", ""}));
    EXPECT_EQ(d->count(), 0u);
}

// Negative and zero keys are ordinary keys, and none is reserved to mean an empty slot. Asking
// with a text key finds nothing, even when the text spells a stored number.
TEST_F(DictionaryTest, IntegerKeys)
{
    SGDictionary* d = SGDictionary::create();
    for (int k : {42, -1, 0}) {
        d->setObject(Probe::create(k), k);
    }
    EXPECT_EQ(d->getKeyKind(), SGDictionary::kSGDictInt);
    EXPECT_EQ(static_cast<Probe*>(d->objectForKey(-1))->tag, -1);
    EXPECT_EQ(static_cast<Probe*>(d->objectForKey(0))->tag, 0);
    EXPECT_EQ(d->objectForKey(5), nullptr);
    EXPECT_EQ(d->objectForKey("42"), nullptr);  // wrong key kind answers null

    // Integer keys come back boxed as SGInteger in insertion order, so 42 is first although it is
    // the largest.
    sg::SGArray* keys = d->allKeys();
    ASSERT_EQ(keys->count(), 3u);
    auto* first = dynamic_cast<SGInteger*>(keys->objectAtIndex(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getValue(), 42);
    EXPECT_EQ(first->retainCount(), 1u);  // held by the key array only
}

// The first insertion settles the kind, and emptying the dictionary does not reset it. A caller
// who needs the other kind has to create a new dictionary.
TEST_F(DictionaryTest, KeyKindIsFixedForLife)
{
    SGDictionary* d = SGDictionary::create();
    d->setObject(Probe::create(), "text");
    d->removeAllObjects();
    Probe p;
    d->setObject(&p, 3);  // refused: not retained, not stored
    EXPECT_EQ(p.retainCount(), 1u);
    EXPECT_EQ(d->getKeyKind(), SGDictionary::kSGDictStr);
    EXPECT_EQ(d->count(), 0u);
    EXPECT_EQ(d->randomObject(), nullptr);  // fixed kind but no entries
}

// Both keys are 300 characters long and differ in the first four alone. Looking up 256 x's must
// find nothing, which shows that neither key was shortened to its tail.
TEST_F(DictionaryTest, LongTextKeysAreKeptWhole)
{
    SGDictionary* d = SGDictionary::create();
    const std::string longKey(300, 'x');
    const std::string sameTail = "yyyy" + std::string(296, 'x');
    Probe* a = Probe::create(1);
    Probe* b = Probe::create(2);
    d->setObject(a, longKey);
    d->setObject(b, sameTail);  // same last 256 characters, different key
    EXPECT_EQ(d->count(), 2u);
    EXPECT_EQ(d->objectForKey(longKey), a);
    EXPECT_EQ(d->objectForKey(sameTail), b);
    EXPECT_EQ(d->objectForKey(std::string(256, 'x')), nullptr);
    EXPECT_EQ(keyTexts(d).front(), longKey);
}

// An integer value and a missing key both give an empty string, so a caller who must tell them
// apart has to use objectForKey.
TEST_F(DictionaryTest, ValueForKeyOnlyAnswersStrings)
{
    SGDictionary* d = SGDictionary::create();
    d->setObject(SGString::create("hello"), "s");
    d->setObject(SGInteger::create(42), "n");
    EXPECT_STREQ(d->valueForKey("s")->getCString(), "hello");
    EXPECT_STREQ(d->valueForKey("n")->getCString(), "");
    EXPECT_STREQ(d->valueForKey("missing")->getCString(), "");
}

// Keys run d, c, b, a while tags run 0 to 3, so picking by sorted key would give other tags than
// picking by insertion order.
TEST_F(DictionaryTest, RandomObjectPicksByInsertionOrder)
{
    SGDictionary* d = SGDictionary::create();
    for (int i = 0; i < 4; ++i) {
        d->setObject(Probe::create(i), std::string(1, static_cast<char>('d' - i)));
    }
    struct Draw {
        int rand;
        int tag;
    };
    // The tags match scaling the draw to the 4 entries: 8192 / 32767 * 4 is just above 1 and picks
    // entry 1. The largest draw would scale to 4, one past the end, and must give entry 0.
    const Draw draws[] = {{0, 0}, {8192, 1}, {16384, 2}, {32766, 3}, {32767, 0}};
    for (const Draw& dr : draws) {
        SCOPED_TRACE(dr.rand);
        sg::sgSrand(sgtest::seedForDraw(dr.rand));
        EXPECT_EQ(static_cast<Probe*>(d->randomObject())->tag, dr.tag);
    }
    SGDictionary* ints = SGDictionary::create();
    ints->setObject(Probe::create(9), 100);
    EXPECT_EQ(static_cast<Probe*>(ints->randomObject())->tag, 9);
    // The generator is shared state, so it is put back to a known seed for whatever draws next.
    sg::sgSrand(1);
}

// The copy is deep: the value under a key is a different object with the same tag, held by the
// copy alone. The caller owns the returned dictionary and must release it.
TEST_F(DictionaryTest, CopyHoldsCopiesUnderTheSameKeys)
{
    for (bool intKeys : {false, true}) {
        SCOPED_TRACE(intKeys ? "integer keys" : "text keys");
        SGDictionary* d = SGDictionary::create();
        for (int i = 0; i < 3; ++i) {
            if (intKeys) {
                d->setObject(Probe::create(i), i * 10);
            } else {
                d->setObject(Probe::create(i), std::to_string(i * 10));
            }
        }
        auto* copy = static_cast<SGDictionary*>(d->copy());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->retainCount(), 1u);
        EXPECT_EQ(copy->count(), 3u);
        SGObject* original = intKeys ? d->objectForKey(20) : d->objectForKey("20");
        SGObject* copied = intKeys ? copy->objectForKey(20) : copy->objectForKey("20");
        ASSERT_NE(copied, nullptr);
        EXPECT_NE(copied, original);
        EXPECT_EQ(static_cast<Probe*>(copied)->tag, 2);
        EXPECT_EQ(copied->retainCount(), 1u);
        copy->release();
    }
    auto* empty = static_cast<SGDictionary*>(SGDictionary::create()->copy());
    EXPECT_EQ(empty->count(), 0u);
    empty->release();
}

// Draining drops the pool's references to the probes, leaving the dictionary as their last holder.
// The dictionary is made with new, so the drain does not touch it.
TEST_F(DictionaryTest, DestroyingReleasesEveryValue)
{
    int destroyed = 0;
    auto* d = new SGDictionary();
    for (int i = 0; i < 50; ++i) {
        d->setObject(Probe::create(i, &destroyed), "key" + std::to_string(i));
    }
    drain();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(d->count(), 50u);
    d->release();
    EXPECT_EQ(destroyed, 50);
}

}  // namespace
