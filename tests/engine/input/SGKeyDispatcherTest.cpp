/*
 * Checks how key messages travel from the keypad and keyboard dispatchers to the registered
 * delegates. Probes write their name and the message into one shared log, whose order is the order
 * of delivery. A probe's hook may change the registrations in the middle of a dispatch, and such
 * changes show only with the next message. The fixture holds its own reference to each dispatcher
 * and probe and gives them up after the test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/SGAutoreleasePool.h"
#include "input/SGKeyboardDelegate.h"
#include "input/SGKeyboardDispatcher.h"
#include "input/SGKeypadDelegate.h"
#include "input/SGKeypadDispatcher.h"

using namespace sg;

namespace {

using Log = std::vector<std::string>;

// A layer-like receiver of both keypad and keyboard messages.
class KeyProbe : public SGObject, public SGKeypadDelegate, public SGKeyboardDelegate {
public:
    KeyProbe(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}

    std::function<void()> onEvent;

    void keyBackClicked() override { record("back"); }
    void keyMenuClicked() override { record("menu"); }
    void keyPressed(int keyCode) override { record("press" + std::to_string(keyCode)); }
    void keyReleased(int keyCode) override { record("release" + std::to_string(keyCode)); }

private:
    void record(const std::string& what)
    {
        m_log.push_back(m_name + ":" + what);
        // Calling an empty std::function would throw, so a probe without a hook stops after
        // logging.
        if (onEvent) {
            onEvent();
        }
    }

    std::string m_name;
    Log& m_log;
};

class KeyDispatcherTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The dispatchers go first, while the delegates they may still hold are alive. The pool
        // comes last and drops whatever was only autoreleased.
        keypad->release();
        keyboard->release();
        for (KeyProbe* p : probes) {
            p->release();
        }
        SGPoolManager::sharedPoolManager()->pop();
    }

    // The fixture keeps the creating reference, so a probe outlives its removal from a dispatcher
    // and its retain count can still be read.
    KeyProbe* probe(const std::string& name)
    {
        probes.push_back(new KeyProbe(name, log));
        return probes.back();
    }

    SGKeypadDispatcher* keypad = new SGKeypadDispatcher();
    SGKeyboardDispatcher* keyboard = new SGKeyboardDispatcher();
    std::vector<KeyProbe*> probes;
    Log log;
};

TEST_F(KeyDispatcherTest, MessagesReachEveryDelegateInRegistrationOrder)
{
    KeyProbe* a = probe("A");
    KeyProbe* b = probe("B");
    // B goes in before A, so a delivery by name or by creation would not match the table.
    keypad->addDelegate(b);
    keypad->addDelegate(a);
    keyboard->addDelegate(b);
    keyboard->addDelegate(a);

    const struct {
        const char* name;
        std::function<bool()> send;
        Log expected;
    } cases[] = {
        {"back", [&] { return keypad->dispatchKeypadMSG(kSGTypeBackClicked); }, {"B:back", "A:back"}},
        {"menu", [&] { return keypad->dispatchKeypadMSG(kSGTypeMenuClicked); }, {"B:menu", "A:menu"}},
        {"unknown keypad kind", [&] { return keypad->dispatchKeypadMSG(7); }, {}},
        {"press Enter", [&] { return keyboard->dispatchKeyboardMSG(13, true); }, {"B:press13", "A:press13"}},
        {"release Enter", [&] { return keyboard->dispatchKeyboardMSG(13, false); }, {"B:release13", "A:release13"}},
        {"wheel up", [&] { return keyboard->dispatchKeyboardMSG(kSGKeyWheelUp, false); },
         {"B:release287", "A:release287"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The result is true for the unknown kind 7 as well; only the empty log shows that it
        // reached nobody.
        EXPECT_TRUE(c.send());
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(KeyDispatcherTest, DelegateAddedTwiceIsCalledTwiceAndRemovedOnceAtATime)
{
    KeyProbe* a = probe("A");
    keyboard->addDelegate(a);
    keyboard->addDelegate(a);
    // Draining the pool first carries out pending releases, so the count is exact: one reference
    // of the test plus one per registration, 1 + 2 = 3.
    SGPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(a->retainCount(), 3u);
    keyboard->dispatchKeyboardMSG(65, true);
    EXPECT_EQ(log, (Log{"A:press65", "A:press65"}));
    // One call takes out one registration and its reference, so the count goes 3, 2, 1.
    keyboard->removeDelegate(a);
    EXPECT_EQ(a->retainCount(), 2u);
    keyboard->removeDelegate(a);
    keyboard->removeDelegate(a);  // never added any more: nothing happens
    keyboard->removeDelegate(nullptr);
    keyboard->addDelegate(nullptr);
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(keyboard->getDelegates()->count(), 0u);
}

TEST_F(KeyDispatcherTest, NoDelegatesIsHarmless)
{
    EXPECT_TRUE(keypad->dispatchKeypadMSG(kSGTypeBackClicked));
    EXPECT_TRUE(keyboard->dispatchKeyboardMSG(27, false));
}

TEST_F(KeyDispatcherTest, ChangesInsideAKeyboardCallbackWaitForTheNextKey)
{
    KeyProbe* a = probe("A");
    KeyProbe* b = probe("B");
    KeyProbe* late = probe("L");
    // A takes itself out and adds L while its own message is being delivered. Key 40 still reaches
    // A and B, and key 41 goes to B and then to L, which was appended behind it.
    a->onEvent = [&] {
        keyboard->removeDelegate(a);
        keyboard->addDelegate(late);
    };
    keyboard->addDelegate(a);
    keyboard->addDelegate(b);
    keyboard->dispatchKeyboardMSG(40, false);
    EXPECT_EQ(log, (Log{"A:release40", "B:release40"}));
    log.clear();
    keyboard->dispatchKeyboardMSG(41, false);
    EXPECT_EQ(log, (Log{"B:release41", "L:release41"}));
}

TEST_F(KeyDispatcherTest, ChangesInsideAKeypadCallbackWaitForTheNextKey)
{
    KeyProbe* a = probe("A");
    KeyProbe* late = probe("L");
    // Here the only delegate replaces itself, so the first message reaches A alone and the second
    // L alone.
    a->onEvent = [&] {
        keypad->removeDelegate(a);
        keypad->addDelegate(late);
    };
    keypad->addDelegate(a);
    keypad->dispatchKeypadMSG(kSGTypeBackClicked);
    EXPECT_EQ(log, (Log{"A:back"}));
    log.clear();
    keypad->dispatchKeypadMSG(kSGTypeBackClicked);
    EXPECT_EQ(log, (Log{"L:back"}));
}

TEST_F(KeyDispatcherTest, RemovalsApplyBeforeAdditions)
{
    KeyProbe* a = probe("A");
    KeyProbe* b = probe("B");
    keyboard->addDelegate(a);
    keyboard->addDelegate(b);
    // Re-adding itself moves A behind B: the removal runs first.
    a->onEvent = [&] {
        a->onEvent = nullptr;
        keyboard->addDelegate(a);
        keyboard->removeDelegate(a);
    };
    keyboard->dispatchKeyboardMSG(1, true);
    // Key 1 only brings about the new order, so its entries are thrown away and key 2 shows the
    // result.
    log.clear();
    keyboard->dispatchKeyboardMSG(2, true);
    EXPECT_EQ(log, (Log{"B:press2", "A:press2"}));
}

}  // namespace
