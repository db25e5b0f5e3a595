#pragma once
// One animated figure of the game that stands on a tile grid and can walk
// along a path of shortest-path steps. It is not a node: it holds the
// figure's skeletal node and moves it from tile to tile with engine actions,
// asking its owner where each tile lies and telling it when a walk ends.

#include <string>

#include "base/SGGeometry.h"
#include "base/SGObject.h"

namespace spine {
class SkeletonAnimation;
}

class KVEArray;
class KVEShortestPathStep;

// What a figure's walk asks of the screen that moves it.
class KVEFigureOwner {
public:
    virtual ~KVEFigureOwner() = default;
    virtual void figureWalkEnded() = 0;
    // The point in the node's parent that shows a tile.
    virtual sg::SGPoint pointForTile(const sg::SGPoint& tile) = 0;
    virtual void figurePointWithFlag(const sg::SGPoint& point, bool flag) = 0;
    virtual void figurePoint(const sg::SGPoint& point) = 0;
};

class KVEBaseSprite : public sg::SGObject {
public:
    ~KVEBaseSprite() override;

    virtual bool init();

    virtual int getTileX() const { return m_tileX; }
    virtual void setTileX(int x) { m_tileX = x; }
    virtual int getTileY() const { return m_tileY; }
    virtual void setTileY(int y) { m_tileY = y; }
    virtual int getFigureTag() const { return m_figureTag; }
    virtual void setFigureTag(int tag) { m_figureTag = tag; }
    virtual std::string getFigureName() const { return m_figureName; }
    virtual void setFigureName(std::string name) { m_figureName = std::move(name); }
    virtual int getMoveClass() const { return m_moveClass; }
    virtual void setMoveClass(int moveClass) { m_moveClass = moveClass; }
    virtual KVEFigureOwner* getOwner() const { return m_owner; }
    virtual void setOwner(KVEFigureOwner* owner) { m_owner = owner; }
    virtual spine::SkeletonAnimation* getNode() const { return m_node; }
    // Retains the new node and releases the old.
    virtual void setNode(spine::SkeletonAnimation* node);
    virtual bool isWalking() const { return m_walking; }
    virtual void setWalking(bool walking) { m_walking = walking; }
    virtual bool isFlagged() const { return m_flag; }
    virtual void setFlagged(bool flag) { m_flag = flag; }
    virtual int getSpeed() const { return m_speed; }
    virtual void setSpeed(int speed) { m_speed = speed; }

    // Builds the path that ends at lastStep and starts walking it.
    virtual void constructPathAndStartAnimation(KVEShortestPathStep* lastStep);

    virtual int getFirstIndex() const { return m_firstIndex; }
    virtual void setFirstIndex(int index) { m_firstIndex = index; }
    virtual int getSecondIndex() const { return m_secondIndex; }
    virtual void setSecondIndex(int index) { m_secondIndex = index; }
    virtual KVEArray* getOpenSteps() const { return m_openSteps; }
    virtual void setOpenSteps(KVEArray* steps);
    virtual KVEArray* getClosedSteps() const { return m_closedSteps; }
    virtual void setClosedSteps(KVEArray* steps);
    virtual KVEArray* getPathSteps() const { return m_pathSteps; }
    virtual void setPathSteps(KVEArray* steps);
    virtual int getPathLength() const { return m_pathLength; }
    virtual void setPathLength(int length) { m_pathLength = length; }
    virtual bool isWalkEnabled() const { return m_walkEnabled; }
    virtual void setWalkEnabled(bool enabled) { m_walkEnabled = enabled; }
    virtual bool isWalkStarted() const { return m_walkStarted; }
    virtual void setWalkStarted(bool started) { m_walkStarted = started; }
    virtual float getStepDuration() const { return m_stepDuration; }
    virtual void setStepDuration(float seconds) { m_stepDuration = seconds; }
    virtual float defaultStepDuration() const { return 0.336f; }

    virtual float distanceSquared(const sg::SGPoint& a, const sg::SGPoint& b) const;
    virtual int costBetweenSteps(const KVEShortestPathStep* a, const KVEShortestPathStep* b) const;
    virtual void forwardPointWithFlag(const sg::SGPoint& point);
    virtual void forwardPoint(const sg::SGPoint& point);

    virtual int getMovePoints() = 0;
    // The walk ends when this answers zero.
    virtual int canKeepWalking() = 0;
    virtual bool spendMovePoints(int amount) = 0;
    virtual void refreshLimits() = 0;
    virtual void resetMovePoints() = 0;
    virtual bool canEnterTile(const sg::SGPoint& tile, int moveClass) = 0;
    virtual void walkDidEnd() {}

    virtual void hideNode();
    virtual sg::SGPoint getTilePosition() const;
    virtual sg::SGPoint getNodePosition() const;
    virtual const char* getClassName() const { return "KVEBaseSprite"; }

protected:
    KVEBaseSprite() = default;

    // Takes the next step of the walk, or ends it.
    void popStepAndAnimate();

private:
    void endWalk();

    int m_tileX = -1;
    int m_tileY = -1;
    int m_figureTag = 0;
    std::string m_figureName;
    int m_moveClass = -1;
    KVEFigureOwner* m_owner = nullptr;
    spine::SkeletonAnimation* m_node = nullptr;
    bool m_walking = false;
    bool m_flag = false;
    int m_speed = 25;
    int m_firstIndex = -1;
    int m_secondIndex = -1;
    KVEArray* m_openSteps = nullptr;
    KVEArray* m_closedSteps = nullptr;
    KVEArray* m_pathSteps = nullptr;
    int m_pathLength = 0;
    bool m_walkEnabled = false;
    bool m_walkStarted = false;
    float m_stepDuration = 0;
};

// A figure of a character (or a ship); the screens' figures derive from it.
class KVECharacterSprite : public KVEBaseSprite {
public:
    ~KVECharacterSprite() override = default;
    const char* getClassName() const override { return "KVECharacterSprite"; }

protected:
    KVECharacterSprite() = default;
};
