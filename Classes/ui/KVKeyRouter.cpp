#include "ui/KVKeyRouter.h"

#include <algorithm>
#include <unordered_map>

#include "base/SGArray.h"
#include "director/SGDirector.h"
#include "input/SGKeyboardDispatcher.h"
#include "input/SGKeypadDispatcher.h"
#include "nodes/SGScene.h"
#include "ui/KVELayer.h"

namespace kvkeys {

namespace {

// Where a screen stands in what is drawn: the running scene above any other
// tree (a scene a transition still shows), then the later drawn above.
struct Standing {
    int tree = 0;
    int drawn = 0;
    bool operator<(const Standing& other) const
    {
        return tree != other.tree ? tree < other.tree : drawn < other.drawn;
    }
};

// Numbers the listed screens under node in the order they are drawn:
// children below zero, the node, then the rest, by z and then by arrival.
void numberDrawn(sg::SGNode* node, std::unordered_map<sg::SGNode*, int>& numbers, int& next)
{
    std::vector<sg::SGNode*> children;
    if (sg::SGArray* array = node->getChildren()) {
        for (unsigned int i = 0; i < array->count(); ++i) {
            children.push_back(static_cast<sg::SGNode*>(array->objectAtIndex(i)));
        }
    }
    std::stable_sort(children.begin(), children.end(), [](sg::SGNode* a, sg::SGNode* b) {
        if (a->getZOrder() != b->getZOrder()) {
            return a->getZOrder() < b->getZOrder();
        }
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) {
        numberDrawn(children[i], numbers, next);
    }
    if (auto found = numbers.find(node); found != numbers.end()) {
        found->second = next++;
    }
    for (; i < children.size(); ++i) {
        numberDrawn(children[i], numbers, next);
    }
}

sg::SGNode* rootOf(sg::SGNode* node)
{
    while (node->getParent() != nullptr) {
        node = node->getParent();
    }
    return node;
}

// The screens, the top one first.
std::vector<KVELayer*> topFirst(const std::vector<KVELayer*>& screens)
{
    std::unordered_map<sg::SGNode*, int> numbers;
    std::vector<sg::SGNode*> roots;
    for (KVELayer* screen : screens) {
        numbers[screen] = -1;
        sg::SGNode* root = rootOf(screen);
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) {
            roots.push_back(root);
        }
    }
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    sg::SGNode* running = director != nullptr ? director->getRunningScene() : nullptr;
    std::unordered_map<sg::SGNode*, int> treeOf;
    int next = 0;
    for (size_t i = 0; i < roots.size(); ++i) {
        numberDrawn(roots[i], numbers, next);
        treeOf[roots[i]] = roots[i] == running ? static_cast<int>(roots.size()) : static_cast<int>(i);
    }
    std::vector<std::pair<Standing, KVELayer*>> standing;
    for (KVELayer* screen : screens) {
        standing.push_back({Standing{treeOf[rootOf(screen)], numbers[screen]}, screen});
    }
    std::stable_sort(standing.begin(), standing.end(),
                     [](const auto& a, const auto& b) { return b.first < a.first; });
    std::vector<KVELayer*> ordered;
    for (const auto& entry : standing) {
        ordered.push_back(entry.second);
    }
    return ordered;
}

// The screens held while a key is sent, so that a screen closed by another's
// answer lives until the send ends.
class HeldScreens {
public:
    explicit HeldScreens(std::vector<KVELayer*> screens) : held(std::move(screens))
    {
        for (KVELayer* screen : held) {
            screen->retain();
        }
    }
    ~HeldScreens()
    {
        for (KVELayer* screen : held) {
            screen->release();
        }
    }
    HeldScreens(const HeldScreens&) = delete;
    HeldScreens& operator=(const HeldScreens&) = delete;
    const std::vector<KVELayer*>& screens() const { return held; }

private:
    std::vector<KVELayer*> held;
};

class Router : public sg::SGObject, public sg::SGKeypadDelegate, public sg::SGKeyboardDelegate {
public:
    static Router& shared()
    {
        // Never freed: the engine's dispatchers may hold it until the end.
        static Router* router = [] {
            auto* made = new Router();
            made->retain();
            return made;
        }();
        return *router;
    }

    void listen(std::vector<KVELayer*>& list, KVELayer* screen, bool on)
    {
        const auto found = std::find(list.begin(), list.end(), screen);
        if (on && found == list.end()) {
            screen->retain();
            list.push_back(screen);
            ++changes;
            registerWithDirector();
        } else if (!on && found != list.end()) {
            list.erase(found);
            ++changes;
            screen->release();
        }
    }

    bool listening(const std::vector<KVELayer*>& list, KVELayer* screen) const
    {
        return std::find(list.begin(), list.end(), screen) != list.end();
    }

    void keyBackClicked() override
    {
        const HeldScreens held(topFirst(backListeners));
        for (KVELayer* screen : held.screens()) {
            if (listening(backListeners, screen) && screen->isRunning() && screen->answersBack()) {
                screen->answerBack();
                return;
            }
        }
    }

    void keyPressed(int keyCode) override
    {
        send([keyCode](KVELayer* screen) { screen->keyPressed(keyCode); });
    }

    void keyReleased(int keyCode) override
    {
        send([keyCode](KVELayer* screen) { screen->keyReleased(keyCode); });
    }

    std::vector<KVELayer*> keyListeners;
    std::vector<KVELayer*> backListeners;

private:
    template <class Send>
    void send(Send sendTo)
    {
        const HeldScreens held(topFirst(keyListeners));
        for (KVELayer* screen : held.screens()) {
            // A screen that an earlier one closed or silenced hears no more.
            if (!listening(keyListeners, screen) || !screen->isRunning()) {
                continue;
            }
            const unsigned long before = changes;
            sendTo(screen);
            // A key that closed or opened a screen, or switched one's input,
            // was answered: the screens under it do not take it again (a list
            // closed by its key leaves the map that would open it by the same
            // key as it was).
            if (changes != before) {
                return;
            }
        }
    }

    // Counts every screen that starts or stops listening.
    unsigned long changes = 0;

    // The router stays registered with the director's dispatchers once it
    // is; a new director (a test's) gets it anew.
    void registerWithDirector()
    {
        sg::SGDirector* director = sg::SGDirector::sharedDirector();
        if (director == nullptr) {
            return;
        }
        sg::SGKeyboardDispatcher* keyboard = director->getKeyboardDispatcher();
        if (keyboard != nullptr && keyboard != keyboardDispatcher) {
            keyboard->addDelegate(this);
            keyboard->retain();
            if (keyboardDispatcher != nullptr) {
                keyboardDispatcher->removeDelegate(this);
                keyboardDispatcher->release();
            }
            keyboardDispatcher = keyboard;
        }
        sg::SGKeypadDispatcher* keypad = director->getKeypadDispatcher();
        if (keypad != nullptr && keypad != keypadDispatcher) {
            keypad->addDelegate(this);
            keypad->retain();
            if (keypadDispatcher != nullptr) {
                keypadDispatcher->removeDelegate(this);
                keypadDispatcher->release();
            }
            keypadDispatcher = keypad;
        }
    }

    sg::SGKeyboardDispatcher* keyboardDispatcher = nullptr;
    sg::SGKeypadDispatcher* keypadDispatcher = nullptr;
};

}  // namespace

void listenForKeys(KVELayer* screen, bool on)
{
    Router& router = Router::shared();
    router.listen(router.keyListeners, screen, on);
}

void listenForBack(KVELayer* screen, bool on)
{
    Router& router = Router::shared();
    router.listen(router.backListeners, screen, on);
}

std::vector<KVELayer*> keyOrder()
{
    return topFirst(Router::shared().keyListeners);
}

std::vector<KVELayer*> backOrder()
{
    return topFirst(Router::shared().backListeners);
}

}  // namespace kvkeys
