/*
 * Drives the one shared text-input dispatcher with no receiver, with an attached one and with two
 * rivals. A probe collects what reaches it in a string, so one comparison shows content and order
 * together. The dispatcher outlives the tests, so those that register a probe from their stack
 * take it out again at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "input/SGIMEDelegate.h"
#include "input/SGIMEDispatcher.h"

using namespace sg;

namespace {

class TextProbe : public SGIMEDelegate {
public:
    // Appends exactly length bytes, so a two-byte UTF-8 character arrives whole.
    void insertText(const char* text, int length) override { typed.append(text, static_cast<size_t>(length)); }
    void deleteBackward() override { typed += "<BS>"; }
    std::string typed;
};

TEST(SGIMEDispatcher, WithoutAReceiverTypingChangesNothing)
{
    SGIMEDispatcher* ime = SGIMEDispatcher::sharedDispatcher();
    ASSERT_EQ(ime, SGIMEDispatcher::sharedDispatcher());
    EXPECT_EQ(ime->getAttachedDelegate(), nullptr);
    ime->dispatchInsertText("a", 1);
    ime->dispatchInsertText("\n", 1);
    ime->dispatchDeleteBackward();
    ime->dispatchInsertText(nullptr, 3);
}

TEST(SGIMEDispatcher, AttachedReceiverGetsTextAndBackspace)
{
    SGIMEDispatcher* ime = SGIMEDispatcher::sharedDispatcher();
    TextProbe probe;
    EXPECT_FALSE(ime->attachDelegateWithIME(&probe)) << "only a registered delegate can attach";
    ime->addDelegate(&probe);
    ASSERT_TRUE(ime->attachDelegateWithIME(&probe));

    const struct {
        const char* text;
        int length;
    } inputs[] = {{"h", 1}, {"\xc3\xa9", 2}, {nullptr, 1}, {"x", 0}, {"y", -1}, {"\n", 1}};
    // Only text with a positive length may arrive: null, 0 and -1 leave no trace between the é and
    // the line feed.
    for (const auto& in : inputs) {
        ime->dispatchInsertText(in.text, in.length);
    }
    ime->dispatchDeleteBackward();
    EXPECT_EQ(probe.typed, "h\xc3\xa9\n<BS>");

    ime->removeDelegate(&probe);
    EXPECT_EQ(ime->getAttachedDelegate(), nullptr);
    ime->dispatchInsertText("z", 1);
    EXPECT_EQ(probe.typed, "h\xc3\xa9\n<BS>");
}

TEST(SGIMEDispatcher, DetachOnlyTheAttachedReceiver)
{
    SGIMEDispatcher* ime = SGIMEDispatcher::sharedDispatcher();
    TextProbe a, b;
    ime->addDelegate(&a);
    ime->addDelegate(&b);
    ASSERT_TRUE(ime->attachDelegateWithIME(&a));
    // b is registered but not attached, so its detach is refused and a stays attached.
    EXPECT_FALSE(ime->detachDelegateWithIME(&b));
    EXPECT_TRUE(ime->detachDelegateWithIME(&a));
    ime->dispatchDeleteBackward();
    EXPECT_TRUE(a.typed.empty());
    ime->removeDelegate(&a);
    ime->removeDelegate(&b);
}

}  // namespace
