#include "ui/KVKeyRouter.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "base/SGArray.h"
#include "base/SGHeld.h"
#include "director/SGDirector.h"
#include "input/SGIMEDispatcher.h"
#include "input/SGKeyboardDispatcher.h"
#include "input/SGKeypadDispatcher.h"
#include "nodes/SGScene.h"
#include "ui/KVELayer.h"
#include "ui/KVOnTop.h"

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

// The screens, the top one first. With boxes, a screen whose box is open
// stands where the box is drawn when that is higher than the screen itself.
std::vector<sg::SGLayer*> topFirst(const std::vector<sg::SGLayer*>& screens, bool boxes = false)
{
    std::unordered_map<sg::SGNode*, int> numbers;
    std::unordered_map<sg::SGLayer*, sg::SGNode*> boxOf;
    std::vector<sg::SGNode*> roots;
    for (sg::SGLayer* screen : screens) {
        numbers[screen] = -1;
        sg::SGNode* root = rootOf(screen);
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) {
            roots.push_back(root);
        }
        auto* kit = boxes ? dynamic_cast<KVELayer*>(screen) : nullptr;
        if (kit != nullptr && kit->getModalTag() != 0 && kit->getModalLayer() != nullptr &&
            rootOf(kit->getModalLayer()) == root) {
            boxOf[screen] = kit->getModalLayer();
            numbers[kit->getModalLayer()] = -1;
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
    std::vector<std::pair<Standing, sg::SGLayer*>> standing;
    for (sg::SGLayer* screen : screens) {
        int drawn = numbers[screen];
        if (auto box = boxOf.find(screen); box != boxOf.end()) {
            drawn = std::max(drawn, numbers[box->second]);
        }
        standing.push_back({Standing{treeOf[rootOf(screen)], drawn}, screen});
    }
    std::stable_sort(standing.begin(), standing.end(),
                     [](const auto& a, const auto& b) { return b.first < a.first; });
    std::vector<sg::SGLayer*> ordered;
    for (const auto& entry : standing) {
        ordered.push_back(entry.second);
    }
    return ordered;
}

// The screens held while a key is sent, so that a screen closed by another's
// answer lives until the send ends.
class HeldScreens {
public:
    explicit HeldScreens(std::vector<sg::SGLayer*> screens) : held(std::move(screens))
    {
        for (sg::SGLayer* screen : held) {
            screen->retain();
        }
    }
    ~HeldScreens()
    {
        for (sg::SGLayer* screen : held) {
            screen->release();
        }
    }
    HeldScreens(const HeldScreens&) = delete;
    HeldScreens& operator=(const HeldScreens&) = delete;
    const std::vector<sg::SGLayer*>& screens() const { return held; }

private:
    std::vector<sg::SGLayer*> held;
};

class Router : public sg::SGObject,
               public sg::SGKeypadDelegate,
               public sg::SGKeyboardDelegate,
               public sg::SGIMEDelegate {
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

    template <class Screen>
    bool add(std::vector<Screen*>& list, Screen* screen, bool on)
    {
        const auto found = std::find(list.begin(), list.end(), screen);
        if (on && found == list.end()) {
            screen->retain();
            list.push_back(screen);
            return true;
        }
        if (!on && found != list.end()) {
            list.erase(found);
            screen->release();
            return true;
        }
        return false;
    }

    void listen(std::vector<sg::SGLayer*>& list, sg::SGLayer* screen, bool on)
    {
        if (add(list, screen, on)) {
            ++changes;
            if (on) {
                registerWithDirector();
            }
        }
    }

    void listenForText(KVELayer* screen, bool on)
    {
        if (!add(textListeners, screen, on)) {
            return;
        }
        // Attached only while a field is open, so that without one typing
        // reaches nothing, as the engine has it.
        sg::SGIMEDispatcher* dispatcher = sg::SGIMEDispatcher::sharedDispatcher();
        if (on && textListeners.size() == 1) {
            dispatcher->addDelegate(this);
            dispatcher->attachDelegateWithIME(this);
        } else if (!on && textListeners.empty()) {
            dispatcher->removeDelegate(this);
        }
    }

    template <class Screen>
    static bool listening(const std::vector<Screen*>& list, const sg::SGLayer* screen)
    {
        return std::find(list.begin(), list.end(), screen) != list.end();
    }

    // Whether the screen stands over the fields drawn under it: any screen
    // that takes keys does, but a box that takes no typed text and stands
    // aside while shut (KVELayer::coversTyping) does only while it is open,
    // shows a box of its own or has a field open.
    static bool coversFields(sg::SGLayer* screen)
    {
        auto* kit = dynamic_cast<KVELayer*>(screen);
        return kit == nullptr || kit->coversTyping() || kit->getModalTag() != 0 || kit->isTextEntryActive();
    }

    // The screen whose field takes typed text: the top one of those on stage
    // that take keys or text or show a box, standing where its box is drawn,
    // when its field is open, no box stands over the field, its keys are on
    // and its scene runs (not one a fade is still taking in or out). A screen
    // that stands aside for typing now is not one of them.
    KVELayer* textTaker() const
    {
        std::vector<sg::SGLayer*> candidates;
        const auto addCandidate = [&candidates](sg::SGLayer* screen) {
            if (screen->isRunning() && !listening(candidates, screen) && coversFields(screen)) {
                candidates.push_back(screen);
            }
        };
        for (sg::SGLayer* screen : keyListeners) {
            addCandidate(screen);
        }
        for (KVELayer* screen : textListeners) {
            addCandidate(screen);
        }
        for (sg::SGLayer* screen : backListeners) {
            if (auto* kit = dynamic_cast<KVELayer*>(screen); kit != nullptr && kit->getModalTag() != 0) {
                addCandidate(screen);
            }
        }
        const std::vector<sg::SGLayer*> ordered = topFirst(candidates, true);
        if (ordered.empty() || !listening(textListeners, ordered.front()) ||
            !listening(keyListeners, ordered.front())) {
            return nullptr;
        }
        auto* top = static_cast<KVELayer*>(ordered.front());
        if (!kvtop::insideTop(top)) {
            return nullptr;
        }
        sg::SGDirector* director = sg::SGDirector::sharedDirector();
        sg::SGNode* running = director != nullptr ? director->getRunningScene() : nullptr;
        if (top->getModalTag() != 0 || (running != nullptr && rootOf(top) != running)) {
            return nullptr;
        }
        return top->isTextEntryActive() ? top : nullptr;
    }

    void keyBackClicked() override
    {
        // What stands on top takes the press, and nothing beneath it: the
        // top screen drawn inside it that answers Back, else it closes.
        const bool standing = kvtop::top() != nullptr;
        const HeldScreens held(topFirst(backListeners, true));
        for (sg::SGLayer* screen : held.screens()) {
            if (!listening(backListeners, screen) || !screen->isRunning() || !kvtop::insideTop(screen)) {
                continue;
            }
            auto* kit = dynamic_cast<KVELayer*>(screen);
            if (kit == nullptr) {
                screen->keyBackClicked();
                return;
            }
            if (kit->answersBack()) {
                kit->answerBack();
                return;
            }
        }
        if (standing) {
            kvtop::closeTop();
        }
    }

    void keyPressed(int keyCode) override
    {
        pressReached[keyCode] = send([keyCode](sg::SGLayer* screen) { screen->keyPressed(keyCode); }, keyCode);
    }

    void keyReleased(int keyCode) override
    {
        const auto press = pressReached.find(keyCode);
        if (press == pressReached.end()) {
            send([keyCode](sg::SGLayer* screen) { screen->keyReleased(keyCode); }, keyCode);
            return;
        }
        const std::vector<uint32_t> reached = std::move(press->second);
        pressReached.erase(press);
        send([keyCode](sg::SGLayer* screen) { screen->keyReleased(keyCode); }, keyCode, &reached);
    }

    void insertText(const char* text, int length) override
    {
        if (KVELayer* taker = textTaker()) {
            const sg::SGHeld heldTaker(taker);
            taker->insertText(text, length);
        }
    }

    void deleteBackward() override
    {
        if (KVELayer* taker = textTaker()) {
            taker->deleteBackward();
        }
    }

    std::vector<sg::SGLayer*> keyListeners;
    std::vector<sg::SGLayer*> backListeners;
    std::vector<KVELayer*> textListeners;

private:
    // Sends a key to the listening screens, the top one first, or only to
    // those of `among` (object ids) when given; the ids of the screens it
    // reached.
    template <class Send>
    std::vector<uint32_t> send(Send sendTo, int keyCode, const std::vector<uint32_t>* among = nullptr)
    {
        std::vector<uint32_t> reached;
        const HeldScreens held(topFirst(keyListeners));
        for (sg::SGLayer* screen : held.screens()) {
            // A screen that an earlier one closed or silenced hears no more.
            if (!listening(keyListeners, screen) || !screen->isRunning()) {
                continue;
            }
            // Under what stands on top, only what is drawn inside it hears.
            if (!kvtop::hearsKey(screen, keyCode)) {
                continue;
            }
            if (among != nullptr && std::find(among->begin(), among->end(), screen->getObjectID()) == among->end()) {
                continue;
            }
            reached.push_back(screen->getObjectID());
            const unsigned long before = changes;
            sendTo(screen);
            // A key that closed or opened a screen, or switched one's input,
            // was answered: the screens under it do not take it again (a list
            // closed by its key leaves the map that would open it by the same
            // key as it was).
            if (changes != before) {
                break;
            }
        }
        return reached;
    }

    // The screens each held key's last press reached (object ids, which no
    // later object takes again). Its release goes to them alone: a screen
    // that the press opened, or that came on stage while the key was down,
    // did not see the stroke begin and does not take its end, so a list
    // that its key opens and closes is never closed by the stroke that
    // opened it. The wheel sends no press: each notch is a whole stroke and
    // reaches every listening screen, as a key's release with no press seen.
    std::unordered_map<int, std::vector<uint32_t>> pressReached;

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
            // No key went down on the new dispatcher yet.
            pressReached.clear();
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

void listenForKeys(sg::SGLayer* screen, bool on)
{
    Router& router = Router::shared();
    router.listen(router.keyListeners, screen, on);
}

void listenForBack(sg::SGLayer* screen, bool on)
{
    Router& router = Router::shared();
    router.listen(router.backListeners, screen, on);
}

void listenForText(KVELayer* screen, bool on)
{
    Router::shared().listenForText(screen, on);
}

std::vector<sg::SGLayer*> keyOrder()
{
    return topFirst(Router::shared().keyListeners);
}

std::vector<sg::SGLayer*> backOrder()
{
    return topFirst(Router::shared().backListeners, true);
}

bool takesText(const KVELayer* screen)
{
    return screen != nullptr && Router::shared().textTaker() == screen;
}

}  // namespace kvkeys
