/*
 * Checks how a node owns and drives its components through its container. Recording components
 * write their enter and update calls to a log shared with the fixture, so one comparison proves
 * both which calls came and in what order. Ownership is read from retain counts: create() leaves
 * one reference to the autorelease pool, and the container adds one while it holds the component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/SGScheduler.h"
#include "director/SGDirector.h"
#include "nodes/SGComponent.h"
#include "nodes/SGComponentContainer.h"
#include "nodes/SGNode.h"

using namespace sg;

namespace {

using Log = std::vector<std::string>;

class RecordingComponent : public SGComponent {
public:
    static RecordingComponent* create(const std::string& name, Log* log)
    {
        RecordingComponent* component = new RecordingComponent();
        component->setName(name);
        // The log has to be set before the component is added, because addComponent() calls
        // onEnter() straight away.
        component->m_log = log;
        component->autorelease();
        return component;
    }
    void onEnter() override { m_log->push_back(getName() + ":enter"); }
    // Four characters keep two decimals: 0.25f prints as "0.250000" and is logged as "0.25".
    void update(float dt) override { m_log->push_back(getName() + ":update " + std::to_string(dt).substr(0, 4)); }

private:
    Log* m_log = nullptr;
};

class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override { node = SGNode::create(); }
    void TearDown() override { SGDirector::sharedDirector()->purgeDirector(); }

    SGNode* node = nullptr;
    Log log;
};

}  // namespace

TEST_F(ComponentTest, NewContainerIsEmptyAndAnswersNothingThere)
{
    SGComponentContainer* container = node->getComponentContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_TRUE(container->isEmpty());
    EXPECT_EQ(container->get("any"), nullptr);
    EXPECT_EQ(container->get(nullptr), nullptr);
    EXPECT_FALSE(node->removeComponent("any"));
    // The cast picks the overload that takes a component; a bare nullptr could also stand for a
    // name.
    EXPECT_FALSE(node->removeComponent(static_cast<SGComponent*>(nullptr)));
    node->removeAllComponents();
    node->update(0.5f);
    EXPECT_TRUE(container->isEmpty());
}

TEST_F(ComponentTest, AddedComponentsAreEnteredOwnedAndUpdatedInOrder)
{
    // "b" goes in before "a", so the log below tells insertion order apart from order by name.
    RecordingComponent* b = RecordingComponent::create("b", &log);
    RecordingComponent* a = RecordingComponent::create("a", &log);
    EXPECT_TRUE(node->addComponent(b));
    EXPECT_TRUE(node->addComponent(a));
    EXPECT_EQ(b->getOwner(), node);
    // One reference belongs to the autorelease pool and one to the container.
    EXPECT_EQ(b->retainCount(), 2u);
    EXPECT_EQ(node->getComponentContainer()->get("a"), a);

    node->update(0.25f);
    EXPECT_EQ(log, (Log{"b:enter", "a:enter", "b:update 0.25", "a:update 0.25"}));
}

TEST_F(ComponentTest, ANameIsTakenOnce)
{
    RecordingComponent* first = RecordingComponent::create("x", &log);
    RecordingComponent* second = RecordingComponent::create("x", &log);
    EXPECT_TRUE(node->addComponent(first));
    // A refused component is left untouched: no owner, no extra reference and no enter call in the
    // log.
    EXPECT_FALSE(node->addComponent(second));
    EXPECT_EQ(second->getOwner(), nullptr);
    EXPECT_EQ(second->retainCount(), 1u);
    EXPECT_EQ(node->getComponentContainer()->get("x"), first);
    EXPECT_EQ(log, (Log{"x:enter"}));
}

TEST_F(ComponentTest, RemovalClearsTheOwnerAndReleases)
{
    RecordingComponent* byName = RecordingComponent::create("n", &log);
    RecordingComponent* byObject = RecordingComponent::create("o", &log);
    RecordingComponent* stranger = RecordingComponent::create("s", &log);
    node->addComponent(byName);
    node->addComponent(byObject);

    EXPECT_TRUE(node->removeComponent("n"));
    EXPECT_EQ(byName->getOwner(), nullptr);
    EXPECT_EQ(byName->retainCount(), 1u);
    // Removal by name answers false for a missing component, unlike removal by object below.
    EXPECT_FALSE(node->removeComponent("n"));

    EXPECT_TRUE(node->removeComponent(stranger)) << "removal by object answers true when not found";
    EXPECT_TRUE(node->removeComponent(byObject));
    EXPECT_EQ(byObject->getOwner(), nullptr);
    EXPECT_EQ(byObject->retainCount(), 1u);
    EXPECT_TRUE(node->getComponentContainer()->isEmpty());
}

TEST_F(ComponentTest, ComponentsRunThroughTheScheduledUpdate)
{
    node->addComponent(RecordingComponent::create("c", &log));
    // The node is in no scene, so the test enters and exits it by hand. The component was entered
    // when it was added and is not entered again here, hence the single "c:enter" in the log.
    node->onEnter();
    node->scheduleUpdate();
    SGScheduler* scheduler = SGDirector::sharedDirector()->getScheduler();
    scheduler->update(0.5f);
    EXPECT_EQ(log, (Log{"c:enter", "c:update 0.50"}));

    node->removeAllComponents();
    EXPECT_TRUE(node->getComponentContainer()->isEmpty());
    EXPECT_FALSE(scheduler->hasUpdateForTarget(node)) << "removing all components unschedules the update";
    node->onExit();
}

TEST_F(ComponentTest, DestroyedNodeReleasesItsComponents)
{
    // Created without autorelease, so the release() below drops the last reference and destroys
    // the node at once. The component outlives it on the pool's reference and can still be
    // inspected.
    SGNode* owner = new SGNode();
    RecordingComponent* component = RecordingComponent::create("c", &log);
    owner->addComponent(component);
    owner->release();
    EXPECT_EQ(component->getOwner(), nullptr);
    EXPECT_EQ(component->retainCount(), 1u);
}
