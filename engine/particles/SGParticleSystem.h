#pragma once

#include <memory>
#include <string>

#include "base/SGGeometry.h"
#include "nodes/SGNode.h"
#include "render/SGTypes.h"
#include "sprites/SGTextureProtocol.h"

namespace sg {

class SGDictionary;
class SGImage;
class SGTexture2D;

// How the particles of an emitter follow the emitter's own moves.
enum {
    // Born in world space: earlier particles stay where they were born.
    kSGPositionTypeFree = 0,
    // Born in the parent's space: particles move with the parent, not the emitter.
    kSGPositionTypeRelative = 1,
    // Every particle moves with the emitter.
    kSGPositionTypeGrouped = 2,
};

enum {
    // Particles fly off at a speed under gravity, radial and tangential acceleration.
    kSGParticleModeGravity = 0,
    // Particles circle the emitter on a shrinking or growing radius.
    kSGParticleModeRadius = 1,
};

// The "no change" value of the end size and the end radius.
constexpr float kSGParticleStartSizeEqualToEndSize = -1.0f;
constexpr float kSGParticleStartRadiusEqualToEndRadius = -1.0f;
// The duration of an emitter that never stops.
constexpr float kSGParticleDurationInfinity = -1.0f;
// Capacities above this are refused as an allocation that cannot be made:
// a damaged description must not ask for gigabytes.
constexpr unsigned int kSGParticleMaxTotalParticles = 1u << 20;

// One live particle. Both mode parts are present in every record; a particle
// is copied whole when it moves to another slot.
struct tCCParticle {
    SGPoint pos;       // relative to the emitter
    SGPoint startPos;  // the emitter's reference position at birth
    sgColor4F color;
    sgColor4F deltaColor;  // per second
    float size;
    float deltaSize;
    float rotation;
    float deltaRotation;
    float timeToLive;
    unsigned int atlasIndex;

    struct {
        SGPoint dir;  // velocity
        float radialAccel;
        float tangentialAccel;
    } modeA;

    struct {
        float angle;             // radians
        float degreesPerSecond;  // radians per second, despite the name
        float radius;
        float deltaRadius;
    } modeB;
};

// The particle emitter: spawns particles at a steady rate, moves, colours,
// sizes and spins each over its life, and hands every live particle to the
// drawing subclass once per frame. Configured from a particle description
// (a property list). The virtual operations keep a fixed order: add new ones
// at the end.
class SGParticleSystem : public SGNode, public SGTextureProtocol {
public:
    SGParticleSystem();
    ~SGParticleSystem() override;
    SGParticleSystem(const SGParticleSystem&) = delete;
    SGParticleSystem& operator=(const SGParticleSystem&) = delete;

    // The per-frame step.
    void update(float dt) override;
    // A system of 150 particles.
    bool init() override;

    // Kept for a batch renderer that the engine does not have: stay null and 0.
    virtual SGNode* getBatchNode();
    virtual void setBatchNode(SGNode* batchNode);
    virtual unsigned int getAtlasIndex();
    virtual void setAtlasIndex(unsigned int atlasIndex);

    virtual unsigned int getParticleCount();
    virtual float getDuration();
    virtual void setDuration(float duration);
    virtual const SGPoint& getSourcePosition();
    virtual void setSourcePosition(const SGPoint& sourcePosition);
    virtual const SGPoint& getPosVar();
    virtual void setPosVar(const SGPoint& posVar);
    virtual float getLife();
    virtual void setLife(float life);
    virtual float getLifeVar();
    virtual void setLifeVar(float lifeVar);
    virtual float getAngle();
    virtual void setAngle(float angle);
    virtual float getAngleVar();
    virtual void setAngleVar(float angleVar);

    // Gravity mode; the accessors do not check the mode.
    virtual const SGPoint& getGravity();
    virtual void setGravity(const SGPoint& gravity);
    virtual float getSpeed();
    virtual void setSpeed(float speed);
    virtual float getSpeedVar();
    virtual void setSpeedVar(float speedVar);
    virtual float getTangentialAccel();
    virtual void setTangentialAccel(float tangentialAccel);
    virtual float getTangentialAccelVar();
    virtual void setTangentialAccelVar(float tangentialAccelVar);
    virtual float getRadialAccel();
    virtual void setRadialAccel(float radialAccel);
    virtual float getRadialAccelVar();
    virtual void setRadialAccelVar(float radialAccelVar);
    virtual bool getRotationIsDir();
    virtual void setRotationIsDir(bool rotationIsDir);

    // Radius mode; the accessors do not check the mode.
    virtual float getStartRadius();
    virtual void setStartRadius(float startRadius);
    virtual float getStartRadiusVar();
    virtual void setStartRadiusVar(float startRadiusVar);
    virtual float getEndRadius();
    virtual void setEndRadius(float endRadius);
    virtual float getEndRadiusVar();
    virtual void setEndRadiusVar(float endRadiusVar);
    virtual float getRotatePerSecond();
    virtual void setRotatePerSecond(float degrees);
    virtual float getRotatePerSecondVar();
    virtual void setRotatePerSecondVar(float degrees);

    virtual bool isActive();
    virtual bool isBlendAdditive();
    virtual void setBlendAdditive(bool additive);

    virtual float getStartSize();
    virtual void setStartSize(float startSize);
    virtual float getStartSizeVar();
    virtual void setStartSizeVar(float startSizeVar);
    virtual float getEndSize();
    virtual void setEndSize(float endSize);
    virtual float getEndSizeVar();
    virtual void setEndSizeVar(float endSizeVar);
    virtual const sgColor4F& getStartColor();
    virtual void setStartColor(const sgColor4F& color);
    virtual const sgColor4F& getStartColorVar();
    virtual void setStartColorVar(const sgColor4F& color);
    virtual const sgColor4F& getEndColor();
    virtual void setEndColor(const sgColor4F& color);
    virtual const sgColor4F& getEndColorVar();
    virtual void setEndColorVar(const sgColor4F& color);
    virtual float getStartSpin();
    virtual void setStartSpin(float spin);
    virtual float getStartSpinVar();
    virtual void setStartSpinVar(float spin);
    virtual float getEndSpin();
    virtual void setEndSpin(float spin);
    virtual float getEndSpinVar();
    virtual void setEndSpinVar(float spin);
    virtual float getEmissionRate();
    virtual void setEmissionRate(float rate);
    virtual unsigned int getTotalParticles();
    // Only stores here; the quad subclass reallocates.
    virtual void setTotalParticles(unsigned int totalParticles);
    virtual bool isOpacityModifyRGB();
    virtual void setOpacityModifyRGB(bool opacityModifyRGB);
    virtual int getPositionType();
    virtual void setPositionType(int positionType);
    virtual bool isAutoRemoveOnFinish();
    virtual void setAutoRemoveOnFinish(bool autoRemoveOnFinish);
    virtual int getEmitterMode();
    virtual void setEmitterMode(int mode);

    virtual bool initWithTotalParticles(unsigned int numberOfParticles);
    // The drawing subclass writes the particle of slot particleIdx at the
    // draw position; empty here.
    virtual void updateQuadWithParticle(tCCParticle* particle, const SGPoint& newPosition);
    // End of every update: the subclass uploads its vertex data; empty here.
    virtual void postStep();
    virtual void updateWithNoTime();
    virtual void updateBlendFunc();

    // Texture protocol.
    void setBlendFunc(sgBlendFunc blendFunc) override;
    sgBlendFunc getBlendFunc() override;
    SGTexture2D* getTexture() override;
    void setTexture(SGTexture2D* texture) override;

    // Reads the description file; false (with a log line) when it is missing,
    // holds no dictionary or is damaged.
    bool initWithFile(const char* plistFile);
    // dirname: the folder prefix the texture file is looked for in ("" or
    // ending with '/').
    bool initWithDictionary(SGDictionary* dictionary, const char* dirname);

    // Active again from elapsed 0; every live particle dies on the next update.
    void resetSystem();

    const std::string& getPlistFile() const { return m_plistFile; }
    float getElapsed() const { return m_elapsed; }
    float getEmitCounter() const { return m_emitCounter; }
    unsigned int getParticleIdx() const { return m_particleIdx; }
    unsigned int getAllocatedParticles() const { return m_allocatedParticles; }
    // The particle slots; the first getParticleCount() are alive.
    const tCCParticle* getParticles() const { return m_particles.get(); }

    // The image of a description's "textureImageData": Base64 of a gzip or
    // zlib stream of a PNG or JPEG file. Null (with the reason in *error)
    // when any step fails; the image is retained once for the caller.
    static SGImage* createImageFromEmbeddedData(const std::string& base64Text, std::string* error);

protected:
    // The slot particleCount gets a new particle.
    void initParticle(tCCParticle* particle);
    // The position the particles' birth positions are measured against.
    SGPoint currentReferencePosition();
    // False when the count cannot be allocated (or is beyond the maximum).
    static bool isAllocatableCount(unsigned int count);
    bool loadTexture(SGDictionary* dictionary, const std::string& dirname);

    std::string m_plistFile;
    float m_elapsed = 0.0f;

    struct {
        SGPoint gravity;
        float speed = 0.0f;
        float speedVar = 0.0f;
        float tangentialAccel = 0.0f;
        float tangentialAccelVar = 0.0f;
        float radialAccel = 0.0f;
        float radialAccelVar = 0.0f;
        bool rotationIsDir = false;
    } modeA;

    struct {
        float startRadius = 0.0f;
        float startRadiusVar = 0.0f;
        float endRadius = 0.0f;
        float endRadiusVar = 0.0f;
        float rotatePerSecond = 0.0f;
        float rotatePerSecondVar = 0.0f;
    } modeB;

    std::unique_ptr<tCCParticle[]> m_particles;
    float m_emitCounter = 0.0f;
    unsigned int m_particleIdx = 0;
    SGNode* m_batchNode = nullptr;
    unsigned int m_atlasIndex = 0;
    unsigned int m_allocatedParticles = 0;
    bool m_isActive = true;
    unsigned int m_particleCount = 0;
    float m_duration = 0.0f;
    SGPoint m_sourcePosition;
    SGPoint m_posVar;
    float m_life = 0.0f;
    float m_lifeVar = 0.0f;
    float m_angle = 0.0f;
    float m_angleVar = 0.0f;
    float m_startSize = 0.0f;
    float m_startSizeVar = 0.0f;
    float m_endSize = 0.0f;
    float m_endSizeVar = 0.0f;
    sgColor4F m_startColor{};
    sgColor4F m_startColorVar{};
    sgColor4F m_endColor{};
    sgColor4F m_endColorVar{};
    float m_startSpin = 0.0f;
    float m_startSpinVar = 0.0f;
    float m_endSpin = 0.0f;
    float m_endSpinVar = 0.0f;
    float m_emissionRate = 0.0f;
    unsigned int m_totalParticles = 0;
    SGTexture2D* m_texture = nullptr;
    sgBlendFunc m_blendFunc = kSGBlendFuncPremultiplied;
    bool m_opacityModifyRGB = false;
    int m_positionType = kSGPositionTypeFree;
    bool m_autoRemoveOnFinish = false;
    int m_emitterMode = kSGParticleModeGravity;
};

}  // namespace sg
