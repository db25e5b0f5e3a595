/*
 * Simulates a bounded pool of short-lived particles. Initialisation runs from a file to a
 * dictionary, which sizes the pool, fills in the emitter settings and finds a texture. Each update
 * first appends newborn particles after the used slots, then ages and moves the used ones, closing
 * the gap of a dead particle with the last one, so that the used slots stay contiguous from index
 * 0. Every survivor is handed to updateQuadWithParticle and the step ends in postStep; both are
 * empty here.
 */
#include "particles/SGParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "base/SGDictionary.h"
#include "base/SGRandom.h"
#include "base/SGString.h"
#include "director/SGLog.h"
#include "render/SGImage.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureCache.h"
#include "support/SGBase64.h"
#include "support/SGFileUtils.h"
#include "support/ZipUtils.h"

namespace sg {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
// Turns the radians of atan2 into the degrees in which a particle's rotation is kept.
constexpr float kRadiansToDegrees = 57.29578f;

// A value in [-1, 1] from the engine's visual generator: one draw per
// variance.
float randomMinus1To1()
{
    // A draw of 0 gives -1, half of SG_RAND_MAX gives 0 and SG_RAND_MAX itself gives 1.
    return static_cast<float>(sgVisualRand()) / static_cast<float>(SG_RAND_MAX) * 2.0f - 1.0f;
}

float clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// Four draws, in the order r, g, b, a.
sgColor4F randomColor(const sgColor4F& base, const sgColor4F& variance)
{
    sgColor4F color{};
    // The variance can push a component out of range: a base of 0.9 with a variance of 0.3 may
    // reach 1.2, which is held at 1.
    color.r = clamp01(base.r + variance.r * randomMinus1To1());
    color.g = clamp01(base.g + variance.g * randomMinus1To1());
    color.b = clamp01(base.b + variance.b * randomMinus1To1());
    color.a = clamp01(base.a + variance.a * randomMinus1To1());
    return color;
}

// The change per second that takes a value from start to end over the life;
// none for a particle without life, which dies on its first step.
float perSecond(float start, float end, float timeToLive)
{
    // A size going from 10 to 4 over 2 seconds changes by -3 per second.
    return timeToLive > 0.0f ? (end - start) / timeToLive : 0.0f;
}

float readFloat(SGDictionary* dictionary, const char* key)
{
    // The result is used at once, so this relies on valueForKey answering an absent key with an
    // object and not with null.
    return dictionary->valueForKey(key)->floatValue();
}

int readInt(SGDictionary* dictionary, const char* key)
{
    return dictionary->valueForKey(key)->intValue();
}

sgColor4F readColor(SGDictionary* dictionary, const char* prefix)
{
    // The prefix "startColor" reads startColorRed, startColorGreen, startColorBlue and
    // startColorAlpha. The temporary key strings live until the whole expression ends, so their
    // c_str pointers hold during the reads.
    const std::string base(prefix);
    return sgColor4F{readFloat(dictionary, (base + "Red").c_str()), readFloat(dictionary, (base + "Green").c_str()),
                     readFloat(dictionary, (base + "Blue").c_str()), readFloat(dictionary, (base + "Alpha").c_str())};
}

// Owns a buffer that the support functions hand out with new[].
using ByteBuffer = std::unique_ptr<unsigned char[]>;

}  // namespace

SGParticleSystem::SGParticleSystem() = default;

SGParticleSystem::~SGParticleSystem()
{
    // Gives back the reference that setTexture took.
    if (m_texture != nullptr) {
        m_texture->release();
    }
}

bool SGParticleSystem::init()
{
    // Only the pool and the defaults set along with it come from here; emission rate, life and
    // texture stay as they are.
    return initWithTotalParticles(150);
}

bool SGParticleSystem::isAllocatableCount(unsigned int count)
{
    // Tested before any memory is asked for, since the count may come straight from a description
    // file. A count equal to the limit passes.
    if (count > kSGParticleMaxTotalParticles) {
        SGLog("SGParticleSystem: %u particles are more than the %u a system may hold", count,
              kSGParticleMaxTotalParticles);
        return false;
    }
    return true;
}

bool SGParticleSystem::initWithTotalParticles(unsigned int numberOfParticles)
{
    if (!isAllocatableCount(numberOfParticles)) {
        return false;
    }
    // The slots are value-initialised, and there is at least one even for a capacity of 0. With
    // nothrow a failed allocation yields null, which is logged below instead of raising an
    // exception.
    std::unique_ptr<tCCParticle[]> particles(new (std::nothrow) tCCParticle[numberOfParticles > 0 ? numberOfParticles
                                                                                                   : 1]());
    if (particles == nullptr) {
        SGLog("SGParticleSystem: not enough memory for %u particles", numberOfParticles);
        return false;
    }
    // Members change only once the allocation has succeeded, so a failed call leaves an earlier
    // pool untouched.
    m_totalParticles = numberOfParticles;
    m_particles = std::move(particles);
    // Remembers how many slots were really made, because setTotalParticles can later change
    // m_totalParticles without touching the array.
    m_allocatedParticles = numberOfParticles;
    m_particleCount = 0;
    m_isActive = true;
    m_blendFunc = kSGBlendFuncPremultiplied;
    // No key of a description covers the position type; it stays free until setPositionType is
    // called.
    m_positionType = kSGPositionTypeFree;
    m_emitterMode = kSGParticleModeGravity;
    m_autoRemoveOnFinish = false;
    // From here on the scheduler drives update; a system that removes itself cancels this with
    // unscheduleUpdate.
    scheduleUpdateWithPriority(1);
    return true;
}

bool SGParticleSystem::initWithFile(const char* plistFile)
{
    if (plistFile == nullptr || plistFile[0] == '\0') {
        SGLog("SGParticleSystem: no particle description named");
        return false;
    }
    m_plistFile = SGFileUtils::sharedFileUtils()->fullPathForFilename(plistFile);
    SGDictionary* dictionary = SGDictionary::createWithContentsOfFileThreadSafe(m_plistFile.c_str());
    if (dictionary == nullptr) {
        SGLog("SGParticleSystem: %s is missing or holds no dictionary", plistFile);
        return false;
    }
    // The folder is cut from the name as passed, not from the resolved path, and keeps its slash:
    // "fx/fire.plist" gives "fx/", while "fire.plist" gives an empty string.
    const std::string name(plistFile);
    const size_t slash = name.rfind('/');
    const std::string dirname = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    const bool ok = initWithDictionary(dictionary, dirname.c_str());
    // The reference obtained with the dictionary is given back on success and failure alike, after
    // the last read from it.
    dictionary->release();
    if (!ok) {
        SGLog("SGParticleSystem: %s is not a usable particle description", plistFile);
    }
    return ok;
}

bool SGParticleSystem::initWithDictionary(SGDictionary* dictionary, const char* dirname)
{
    if (dictionary == nullptr) {
        return false;
    }
    // Every key may be left out and reads as 0: without a capacity the
    // system holds no particle and draws nothing.
    SGString* maxParticles = dictionary->valueForKey("maxParticles");
    // The sign is tested on the int reading, because the unsigned count used below can no longer
    // show it.
    if (maxParticles->intValue() < 0) {
        SGLog("SGParticleSystem: \"maxParticles\" is negative");
        return false;
    }
    // Has to come before the remaining keys are read: it resets the blend function and the emitter
    // mode, which would otherwise overwrite the described ones.
    if (!initWithTotalParticles(maxParticles->uintValue())) {
        return false;
    }

    m_angle = readFloat(dictionary, "angle");
    m_angleVar = readFloat(dictionary, "angleVariance");
    m_duration = readFloat(dictionary, "duration");
    // Taken as stored for now; when a texture is set, updateBlendFunc may still replace the pair
    // to suit the texture's alpha.
    m_blendFunc.src = static_cast<uint32_t>(readInt(dictionary, "blendFuncSource"));
    m_blendFunc.dst = static_cast<uint32_t>(readInt(dictionary, "blendFuncDestination"));

    m_startColor = readColor(dictionary, "startColor");
    m_startColorVar = readColor(dictionary, "startColorVariance");
    m_endColor = readColor(dictionary, "finishColor");
    m_endColorVar = readColor(dictionary, "finishColorVariance");

    m_startSize = readFloat(dictionary, "startParticleSize");
    m_startSizeVar = readFloat(dictionary, "startParticleSizeVariance");
    m_endSize = readFloat(dictionary, "finishParticleSize");
    m_endSizeVar = readFloat(dictionary, "finishParticleSizeVariance");

    // The described source position moves the node itself. m_sourcePosition, the offset that
    // initParticle adds to a birth place, is not touched.
    setPosition(SGPoint(readFloat(dictionary, "sourcePositionx"), readFloat(dictionary, "sourcePositiony")));
    m_posVar.x = readFloat(dictionary, "sourcePositionVariancex");
    m_posVar.y = readFloat(dictionary, "sourcePositionVariancey");

    m_startSpin = readFloat(dictionary, "rotationStart");
    m_startSpinVar = readFloat(dictionary, "rotationStartVariance");
    m_endSpin = readFloat(dictionary, "rotationEnd");
    m_endSpinVar = readFloat(dictionary, "rotationEndVariance");

    // Decides which group of keys is read; the settings of the other mode keep their values.
    m_emitterMode = readInt(dictionary, "emitterType");
    if (m_emitterMode == kSGParticleModeGravity) {
        modeA.gravity.x = readFloat(dictionary, "gravityx");
        modeA.gravity.y = readFloat(dictionary, "gravityy");
        modeA.speed = readFloat(dictionary, "speed");
        modeA.speedVar = readFloat(dictionary, "speedVariance");
        modeA.radialAccel = readFloat(dictionary, "radialAcceleration");
        modeA.radialAccelVar = readFloat(dictionary, "radialAccelVariance");
        modeA.tangentialAccel = readFloat(dictionary, "tangentialAcceleration");
        modeA.tangentialAccelVar = readFloat(dictionary, "tangentialAccelVariance");
        modeA.rotationIsDir = dictionary->valueForKey("rotationIsDir")->boolValue();
    } else if (m_emitterMode == kSGParticleModeRadius) {
        // Particles are born at maxRadius and travel to minRadius over their life, so a
        // description with the larger value first draws them inward.
        modeB.startRadius = readFloat(dictionary, "maxRadius");
        modeB.startRadiusVar = readFloat(dictionary, "maxRadiusVariance");
        modeB.endRadius = readFloat(dictionary, "minRadius");
        // The end radius has no variance read from the description, so all particles of such a
        // system end at the same distance.
        modeB.endRadiusVar = 0.0f;
        modeB.rotatePerSecond = readFloat(dictionary, "rotatePerSecond");
        modeB.rotatePerSecondVar = readFloat(dictionary, "rotatePerSecondVariance");
    } else {
        SGLog("SGParticleSystem: unknown \"emitterType\" %d", m_emitterMode);
        return false;
    }

    // The rate derived from the life is capacity divided by lifespan, which fills the pool in
    // about one lifespan: 100 particles that live 2 seconds give 50 births per second.
    m_life = readFloat(dictionary, "particleLifespan");
    m_lifeVar = readFloat(dictionary, "particleLifespanVariance");
    // Particles without life would need an endless rate; such a description
    // emits nothing instead.
    m_emissionRate = m_life > 0.0f ? static_cast<float>(m_totalParticles) / m_life : 0.0f;

    // Starts off before the texture is loaded; updateBlendFunc may turn it on once setTexture
    // takes a new texture.
    m_opacityModifyRGB = false;
    return loadTexture(dictionary, dirname != nullptr ? std::string(dirname) : std::string());
}

bool SGParticleSystem::loadTexture(SGDictionary* dictionary, const std::string& dirname)
{
    // The texture is looked for beside the description, under its own file
    // name, whatever folder the description's author had it in.
    std::string name = dictionary->valueForKey("textureFileName")->getCString();
    // With the folder "fx/", both "art/spark.png" and "spark.png" become "fx/spark.png", and
    // "fx/spark.png" stays as it is. An empty name becomes "fx/" alone, which the test for a
    // trailing slash below filters out.
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
        if (name.substr(0, slash + 1) != dirname) {
            name = dirname + name.substr(slash + 1);
        }
    } else {
        name = dirname + name;
    }

    SGTextureCache* cache = SGTextureCache::sharedTextureCache();
    // A name ending in the folder alone names no file.
    if (!name.empty() && name.back() != '/') {
        SGFileUtils* files = SGFileUtils::sharedFileUtils();
        // A missing file is no error yet, as the description may embed the image, so the popup is
        // held back for this one lookup and the former setting is then restored.
        const bool notify = files->isPopupNotify();
        files->setPopupNotify(false);
        SGTexture2D* texture = cache->addImage(name.c_str());
        files->setPopupNotify(notify);
        if (texture != nullptr) {
            // A file that loads takes precedence: the embedded image is not even decoded.
            setTexture(texture);
            return true;
        }
    }

    const std::string data = dictionary->valueForKey("textureImageData")->getCString();
    // With neither a file nor embedded data the description still counts as usable, and the
    // system's texture is left as it was.
    if (data.empty()) {
        return true;
    }
    std::string error;
    SGImage* image = createImageFromEmbeddedData(data, &error);
    if (image == nullptr) {
        SGLog("SGParticleSystem: embedded image: %s", error.c_str());
        return false;
    }
    // Without a file name the image is this system's own: one shared key
    // would give every such description the first one's picture.
    const bool keyed = !name.empty() && name.back() != '/';
    SGTexture2D* texture = cache->addUIImage(image, keyed ? name.c_str() : nullptr);
    // createImageFromEmbeddedData handed over a reference; it is given back whether or not a
    // texture came of the image.
    image->release();
    if (texture == nullptr) {
        SGLog("SGParticleSystem: no texture could be made of the embedded image");
        return false;
    }
    setTexture(texture);
    // An unkeyed texture arrives with a reference that belongs to this method. It is dropped only
    // after setTexture has taken its own, or the texture could be gone before it is used.
    if (!keyed) {
        texture->release();
    }
    return true;
}

// Undoes the embedding in three stages: Base64 text to bytes, gzip or zlib stream to image file,
// image file to SGImage. The caller owns the returned image and must release it. On failure the
// result is null, and the reason goes to error unless that is null.
SGImage* SGParticleSystem::createImageFromEmbeddedData(const std::string& base64Text, std::string* error)
{
    auto fail = [error](const char* reason) -> SGImage* {
        if (error != nullptr) {
            *error = reason;
        }
        return nullptr;
    };
    unsigned char* decodedRaw = nullptr;
    const int decodedLength = base64Decode(reinterpret_cast<const unsigned char*>(base64Text.data()),
                                           static_cast<unsigned int>(base64Text.size()), &decodedRaw);
    // Wrapped before the result is checked, so that the early returns below free the buffer too.
    ByteBuffer decoded(decodedRaw);
    // A length of 0 counts as a failure, so an empty result does not go on to the next stage.
    if (decodedLength <= 0 || decoded == nullptr) {
        return fail("the Base64 text does not decode");
    }
    unsigned char* inflatedRaw = nullptr;
    const int inflatedLength =
        ZipUtils::sgInflateMemory(decoded.get(), static_cast<unsigned int>(decodedLength), &inflatedRaw);
    ByteBuffer inflated(inflatedRaw);
    if (inflatedLength <= 0 || inflated == nullptr) {
        return fail("the decoded bytes are not a gzip or zlib stream");
    }
    auto* image = new SGImage();
    if (!image->initWithImageData(inflated.get(), inflatedLength, SGImage::kFmtUnKnown)) {
        // Drops the reference from new, since the caller gets null and could not release the image
        // itself.
        image->release();
        return fail("the inflated bytes are not a PNG or JPEG image");
    }
    return image;
}

// ---------------------------------------------------------------------------
// Emission and the per-frame step

void SGParticleSystem::resetSystem()
{
    // Restarts emission and its clock. Old particles keep their slots for the moment: with no life
    // left, they are taken out by the next visible step.
    m_isActive = true;
    m_elapsed = 0.0f;
    for (unsigned int i = 0; i < m_particleCount; ++i) {
        m_particles[i].timeToLive = 0.0f;
    }
}

SGPoint SGParticleSystem::currentReferencePosition()
{
    // Gives the node's present place in the same terms in which initParticle recorded startPos, so
    // that update can subtract one from the other. For other position types there is nothing to
    // compensate and the answer is zero.
    switch (m_positionType) {
        case kSGPositionTypeFree:
            return convertToWorldSpace(SGPointZero);
        case kSGPositionTypeRelative:
            return m_position;
        default:
            return SGPointZero;
    }
}

void SGParticleSystem::initParticle(tCCParticle* particle)
{
    // Drawn first because the rates of change below are spread over this life. A life of 1 with a
    // variance of 0.5 gives 0.5 to 1.5 seconds; a negative outcome is held at 0.
    particle->timeToLive = std::max(0.0f, m_life + m_lifeVar * randomMinus1To1());
    const float timeToLive = particle->timeToLive;

    particle->pos.x = m_sourcePosition.x + m_posVar.x * randomMinus1To1();
    particle->pos.y = m_sourcePosition.y + m_posVar.y * randomMinus1To1();

    const sgColor4F start = randomColor(m_startColor, m_startColorVar);
    const sgColor4F end = randomColor(m_endColor, m_endColorVar);
    particle->color = start;
    particle->deltaColor.r = perSecond(start.r, end.r, timeToLive);
    particle->deltaColor.g = perSecond(start.g, end.g, timeToLive);
    particle->deltaColor.b = perSecond(start.b, end.b, timeToLive);
    particle->deltaColor.a = perSecond(start.a, end.a, timeToLive);

    const float startSize = std::max(0.0f, m_startSize + m_startSizeVar * randomMinus1To1());
    particle->size = startSize;
    // The marker is compared with the plain setting, before any variance. This branch also skips
    // the draw for the end size, so it shifts the sequence of later random values by one.
    if (m_endSize == kSGParticleStartSizeEqualToEndSize) {
        particle->deltaSize = 0.0f;
    } else {
        const float endSize = std::max(0.0f, m_endSize + m_endSizeVar * randomMinus1To1());
        particle->deltaSize = perSecond(startSize, endSize, timeToLive);
    }

    const float startSpin = m_startSpin + m_startSpinVar * randomMinus1To1();
    const float endSpin = m_endSpin + m_endSpinVar * randomMinus1To1();
    particle->rotation = startSpin;
    particle->deltaRotation = perSecond(startSpin, endSpin, timeToLive);

    // Records where the node stood at birth, which lets update cancel the node's later movement.
    // Other position types leave startPos alone, and update does not read it for them.
    if (m_positionType == kSGPositionTypeFree) {
        particle->startPos = convertToWorldSpace(SGPointZero);
    } else if (m_positionType == kSGPositionTypeRelative) {
        particle->startPos = m_position;
    }

    const float angle = (m_angle + m_angleVar * randomMinus1To1()) * kDegreesToRadians;

    // Only the gravity mode is tested for, here and in update: whatever else was set is handled as
    // radius mode.
    if (m_emitterMode == kSGParticleModeGravity) {
        const SGPoint direction(std::cos(angle), std::sin(angle));
        const float speed = modeA.speed + modeA.speedVar * randomMinus1To1();
        // Despite its name dir is a velocity, not a unit vector: an angle of 90 degrees with a
        // speed of 100 gives about (0, 100).
        particle->modeA.dir = direction * speed;
        particle->modeA.radialAccel = modeA.radialAccel + modeA.radialAccelVar * randomMinus1To1();
        particle->modeA.tangentialAccel = modeA.tangentialAccel + modeA.tangentialAccelVar * randomMinus1To1();
        if (modeA.rotationIsDir) {
            // Replaces the start spin drawn above by the direction of flight with its sign
            // reversed: a velocity of (0, 100) gives -90. It is set at birth only; afterwards
            // deltaRotation goes on turning the particle.
            particle->rotation = -(std::atan2(particle->modeA.dir.y, particle->modeA.dir.x) * kRadiansToDegrees);
        }
    } else {
        // In this mode the position drawn above has no effect, because update rebuilds it from
        // angle and radius before it is used.
        particle->modeB.radius = modeB.startRadius + modeB.startRadiusVar * randomMinus1To1();
        // Drawn before the marker is tested, so unlike the end size it uses up a random value in
        // both cases.
        const float endRadius = modeB.endRadius + modeB.endRadiusVar * randomMinus1To1();
        if (modeB.endRadius == kSGParticleStartRadiusEqualToEndRadius) {
            particle->modeB.deltaRadius = 0.0f;
        } else {
            particle->modeB.deltaRadius = perSecond(particle->modeB.radius, endRadius, timeToLive);
        }
        particle->modeB.angle = angle;
        // Holds radians per second after this conversion, whatever the field's name says, so that
        // update can add it straight to the angle.
        particle->modeB.degreesPerSecond =
            (modeB.rotatePerSecond + modeB.rotatePerSecondVar * randomMinus1To1()) * kDegreesToRadians;
    }
}

void SGParticleSystem::update(float dt)
{
    // A rate of 0 skips the whole block: it guards the division below, and it also stops the
    // clock, so a limited duration does not run out meanwhile.
    if (m_isActive && m_emissionRate != 0.0f) {
        // Seconds between two births: 50 particles per second give 0.02.
        const float rate = 1.0f / m_emissionRate;
        // Never past the slots that exist, whatever the capacity was set to.
        const unsigned int capacity = std::min(m_totalParticles, m_allocatedParticles);
        // A full pool saves up no time; otherwise the slots that come free later would be filled
        // in one burst.
        if (m_particleCount < capacity) {
            m_emitCounter += dt;
        }
        // With 0.02 seconds per birth and 0.05 on the counter, two particles are born and about
        // 0.01 is carried over to the next step, which keeps the rate right at uneven frame times.
        while (m_particleCount < capacity && m_emitCounter > rate) {
            initParticle(&m_particles[m_particleCount]);
            ++m_particleCount;
            m_emitCounter -= rate;
        }
        m_elapsed += dt;
        // The end of the duration stops births only; particles already alive live out their time.
        // Clearing the counter keeps leftover time from causing early births after a resetSystem.
        if (m_duration != kSGParticleDurationInfinity && m_elapsed > m_duration) {
            m_isActive = false;
            m_elapsed = m_duration;
            m_emitCounter = 0.0f;
        }
    }

    // Covers the particles born just above as well, so they age and move by the full dt in the
    // step of their birth.
    m_particleIdx = 0;
    const SGPoint reference = currentReferencePosition();

    // While hidden, particles neither move nor age, and none is removed, although the emission
    // above goes on until the pool is full.
    if (m_visible) {
        while (m_particleIdx < m_particleCount) {
            tCCParticle* p = &m_particles[m_particleIdx];
            p->timeToLive -= dt;
            if (p->timeToLive > 0.0f) {
                if (m_emitterMode == kSGParticleModeGravity) {
                    SGPoint radial;
                    // At the exact origin there is no outward direction to normalise, so radial
                    // keeps its default value there.
                    if (p->pos.x != 0.0f || p->pos.y != 0.0f) {
                        radial = sgpNormalize(p->pos);
                    }
                    // The outward direction turned by 90 degrees counter-clockwise: (1, 0) becomes
                    // (0, 1).
                    const SGPoint tangential(-radial.y, radial.x);
                    const SGPoint acceleration = radial * p->modeA.radialAccel +
                                                 tangential * p->modeA.tangentialAccel + modeA.gravity;
                    // Velocity is updated before position, so the new velocity already counts in
                    // this step; swapping the two lines would alter the paths.
                    p->modeA.dir = p->modeA.dir + acceleration * dt;
                    p->pos = p->pos + p->modeA.dir * dt;
                } else {
                    p->modeB.angle += p->modeB.degreesPerSecond * dt;
                    p->modeB.radius += p->modeB.deltaRadius * dt;
                    // The minus signs put angle 0 on the left: a radius of 10 gives (-10, 0),
                    // opposite to the direction angle 0 has in gravity mode.
                    p->pos.x = -std::cos(p->modeB.angle) * p->modeB.radius;
                    p->pos.y = -std::sin(p->modeB.angle) * p->modeB.radius;
                }

                // Rounding must not carry a colour past its bounds: a
                // component just below 0 or above 1 would wrap into a flash
                // when turned into a byte.
                p->color.r = clamp01(p->color.r + p->deltaColor.r * dt);
                p->color.g = clamp01(p->color.g + p->deltaColor.g * dt);
                p->color.b = clamp01(p->color.b + p->deltaColor.b * dt);
                p->color.a = clamp01(p->color.a + p->deltaColor.a * dt);
                p->size = std::max(0.0f, p->size + p->deltaSize * dt);
                p->rotation += p->deltaRotation * dt;

                // Shifts back by the distance the node has moved since the birth. If the node went
                // from x = 100 to 130, a particle at 5 gets 5 - 30 = -25, which is still 105
                // outside the node. The result is not written to pos, so the shift does not add up
                // over the steps.
                SGPoint newPosition = p->pos;
                if (m_positionType == kSGPositionTypeFree || m_positionType == kSGPositionTypeRelative) {
                    newPosition = p->pos - (reference - p->startPos);
                }
                updateQuadWithParticle(p, newPosition);
                // Advances for survivors only. After a removal the same index holds a particle
                // that has not been stepped yet.
                ++m_particleIdx;
            } else {
                // With 5 particles and a dead one in slot 1, slot 4 is copied into slot 1 and the
                // count drops to 4. Removal thus costs one copy, but the particles do not keep
                // their order of birth.
                if (m_particleIdx != m_particleCount - 1) {
                    m_particles[m_particleIdx] = m_particles[m_particleCount - 1];
                }
                --m_particleCount;
                // Reached only when a particle has just died, so a system that has not emitted
                // anything yet is not removed.
                if (m_particleCount == 0 && m_autoRemoveOnFinish) {
                    // The parent or the scheduler may hold the last
                    // reference: nothing of this object is touched after the
                    // final release.
                    retain();
                    unscheduleUpdate();
                    removeFromParentAndCleanup(true);
                    release();
                    return;
                }
            }
        }
    }

    postStep();
}

void SGParticleSystem::updateWithNoTime()
{
    // No time passes, but in a visible system the surviving particles are handed to
    // updateQuadWithParticle again, and those without life are taken out.
    update(0.0f);
}

// Called by update for each survivor while m_particleIdx still names its slot, with the position
// already corrected for the node's movement.
void SGParticleSystem::updateQuadWithParticle(tCCParticle*, const SGPoint&) {}

// Ends every update, also that of a hidden system, except the one in which the system removes
// itself.
void SGParticleSystem::postStep() {}

// ---------------------------------------------------------------------------
// Texture and blending

void SGParticleSystem::setTexture(SGTexture2D* texture)
{
    if (m_texture == texture) {
        return;
    }
    // The new texture is retained before the old one is released, and m_texture is set before
    // updateBlendFunc, which reads it.
    if (texture != nullptr) {
        texture->retain();
    }
    if (m_texture != nullptr) {
        m_texture->release();
    }
    m_texture = texture;
    updateBlendFunc();
}

SGTexture2D* SGParticleSystem::getTexture()
{
    return m_texture;
}

void SGParticleSystem::setBlendFunc(sgBlendFunc blendFunc)
{
    // An unchanged pair is ignored, which spares a value given to setOpacityModifyRGB, since
    // updateBlendFunc would reset it. After a change, getBlendFunc may differ from what was passed
    // in, because updateBlendFunc can swap the premultiplied pair for the other one.
    if (m_blendFunc.src != blendFunc.src || m_blendFunc.dst != blendFunc.dst) {
        m_blendFunc = blendFunc;
        updateBlendFunc();
    }
}

sgBlendFunc SGParticleSystem::getBlendFunc()
{
    return m_blendFunc;
}

bool SGParticleSystem::isBlendAdditive()
{
    return m_blendFunc.src == kSGBlendFactorSrcAlpha && m_blendFunc.dst == kSGBlendFactorOne;
}

void SGParticleSystem::setBlendAdditive(bool additive)
{
    // Without a texture, switching additive off picks the premultiplied pair; a later setTexture
    // corrects that if the texture's alpha is not premultiplied.
    if (additive) {
        m_blendFunc = sgBlendFunc{kSGBlendFactorSrcAlpha, kSGBlendFactorOne};
    } else if (m_texture != nullptr && !m_texture->hasPremultipliedAlpha()) {
        m_blendFunc = kSGBlendFuncNonPremultiplied;
    } else {
        m_blendFunc = kSGBlendFuncPremultiplied;
    }
}

void SGParticleSystem::updateBlendFunc()
{
    if (m_texture == nullptr) {
        return;
    }
    // Only the premultiplied pair is adapted to the texture; other pairs are left as chosen. The
    // opacity flag ends up on only when both the pair and the texture are premultiplied.
    const bool premultiplied = m_texture->hasPremultipliedAlpha();
    m_opacityModifyRGB = false;
    if (m_blendFunc == kSGBlendFuncPremultiplied) {
        if (premultiplied) {
            m_opacityModifyRGB = true;
        } else {
            m_blendFunc = kSGBlendFuncNonPremultiplied;
        }
    }
}

// ---------------------------------------------------------------------------
// Plain properties

SGNode* SGParticleSystem::getBatchNode() { return m_batchNode; }
// Stores the pointer without a retain.
void SGParticleSystem::setBatchNode(SGNode* batchNode) { m_batchNode = batchNode; }
unsigned int SGParticleSystem::getAtlasIndex() { return m_atlasIndex; }
void SGParticleSystem::setAtlasIndex(unsigned int atlasIndex) { m_atlasIndex = atlasIndex; }
unsigned int SGParticleSystem::getParticleCount() { return m_particleCount; }
float SGParticleSystem::getDuration() { return m_duration; }
// Limits the time of emission, not the life of the system; kSGParticleDurationInfinity lifts the
// limit.
void SGParticleSystem::setDuration(float duration) { m_duration = duration; }
const SGPoint& SGParticleSystem::getSourcePosition() { return m_sourcePosition; }
void SGParticleSystem::setSourcePosition(const SGPoint& sourcePosition) { m_sourcePosition = sourcePosition; }
const SGPoint& SGParticleSystem::getPosVar() { return m_posVar; }
void SGParticleSystem::setPosVar(const SGPoint& posVar) { m_posVar = posVar; }
float SGParticleSystem::getLife() { return m_life; }
// Does not recompute the emission rate, even if that was derived from the life when a description
// was read.
void SGParticleSystem::setLife(float life) { m_life = life; }
float SGParticleSystem::getLifeVar() { return m_lifeVar; }
void SGParticleSystem::setLifeVar(float lifeVar) { m_lifeVar = lifeVar; }
float SGParticleSystem::getAngle() { return m_angle; }
void SGParticleSystem::setAngle(float angle) { m_angle = angle; }
float SGParticleSystem::getAngleVar() { return m_angleVar; }
void SGParticleSystem::setAngleVar(float angleVar) { m_angleVar = angleVar; }

// Gravity is read on every step, so a change bends particles already in flight. Speed and the
// accelerations are copied into a particle at birth and reach only later ones.
const SGPoint& SGParticleSystem::getGravity() { return modeA.gravity; }
void SGParticleSystem::setGravity(const SGPoint& gravity) { modeA.gravity = gravity; }
float SGParticleSystem::getSpeed() { return modeA.speed; }
void SGParticleSystem::setSpeed(float speed) { modeA.speed = speed; }
float SGParticleSystem::getSpeedVar() { return modeA.speedVar; }
void SGParticleSystem::setSpeedVar(float speedVar) { modeA.speedVar = speedVar; }
float SGParticleSystem::getTangentialAccel() { return modeA.tangentialAccel; }
void SGParticleSystem::setTangentialAccel(float tangentialAccel) { modeA.tangentialAccel = tangentialAccel; }
float SGParticleSystem::getTangentialAccelVar() { return modeA.tangentialAccelVar; }
void SGParticleSystem::setTangentialAccelVar(float tangentialAccelVar)
{
    modeA.tangentialAccelVar = tangentialAccelVar;
}
float SGParticleSystem::getRadialAccel() { return modeA.radialAccel; }
void SGParticleSystem::setRadialAccel(float radialAccel) { modeA.radialAccel = radialAccel; }
float SGParticleSystem::getRadialAccelVar() { return modeA.radialAccelVar; }
void SGParticleSystem::setRadialAccelVar(float radialAccelVar) { modeA.radialAccelVar = radialAccelVar; }
bool SGParticleSystem::getRotationIsDir() { return modeA.rotationIsDir; }
void SGParticleSystem::setRotationIsDir(bool rotationIsDir) { modeA.rotationIsDir = rotationIsDir; }

float SGParticleSystem::getStartRadius() { return modeB.startRadius; }
void SGParticleSystem::setStartRadius(float startRadius) { modeB.startRadius = startRadius; }
float SGParticleSystem::getStartRadiusVar() { return modeB.startRadiusVar; }
void SGParticleSystem::setStartRadiusVar(float startRadiusVar) { modeB.startRadiusVar = startRadiusVar; }
float SGParticleSystem::getEndRadius() { return modeB.endRadius; }
// kSGParticleStartRadiusEqualToEndRadius keeps particles at the distance they were born with.
void SGParticleSystem::setEndRadius(float endRadius) { modeB.endRadius = endRadius; }
float SGParticleSystem::getEndRadiusVar() { return modeB.endRadiusVar; }
void SGParticleSystem::setEndRadiusVar(float endRadiusVar) { modeB.endRadiusVar = endRadiusVar; }
float SGParticleSystem::getRotatePerSecond() { return modeB.rotatePerSecond; }
// Takes degrees; the conversion to radians happens for each particle at birth.
void SGParticleSystem::setRotatePerSecond(float degrees) { modeB.rotatePerSecond = degrees; }
float SGParticleSystem::getRotatePerSecondVar() { return modeB.rotatePerSecondVar; }
void SGParticleSystem::setRotatePerSecondVar(float degrees) { modeB.rotatePerSecondVar = degrees; }

// False means that births have stopped; particles may still be alive.
bool SGParticleSystem::isActive() { return m_isActive; }

// Sizes, colours and spins are used at birth only: particles already alive keep the rates worked
// out for them.
float SGParticleSystem::getStartSize() { return m_startSize; }
void SGParticleSystem::setStartSize(float startSize) { m_startSize = startSize; }
float SGParticleSystem::getStartSizeVar() { return m_startSizeVar; }
void SGParticleSystem::setStartSizeVar(float startSizeVar) { m_startSizeVar = startSizeVar; }
float SGParticleSystem::getEndSize() { return m_endSize; }
void SGParticleSystem::setEndSize(float endSize) { m_endSize = endSize; }
float SGParticleSystem::getEndSizeVar() { return m_endSizeVar; }
void SGParticleSystem::setEndSizeVar(float endSizeVar) { m_endSizeVar = endSizeVar; }
const sgColor4F& SGParticleSystem::getStartColor() { return m_startColor; }
void SGParticleSystem::setStartColor(const sgColor4F& color) { m_startColor = color; }
const sgColor4F& SGParticleSystem::getStartColorVar() { return m_startColorVar; }
void SGParticleSystem::setStartColorVar(const sgColor4F& color) { m_startColorVar = color; }
const sgColor4F& SGParticleSystem::getEndColor() { return m_endColor; }
void SGParticleSystem::setEndColor(const sgColor4F& color) { m_endColor = color; }
const sgColor4F& SGParticleSystem::getEndColorVar() { return m_endColorVar; }
void SGParticleSystem::setEndColorVar(const sgColor4F& color) { m_endColorVar = color; }
float SGParticleSystem::getStartSpin() { return m_startSpin; }
void SGParticleSystem::setStartSpin(float spin) { m_startSpin = spin; }
float SGParticleSystem::getStartSpinVar() { return m_startSpinVar; }
void SGParticleSystem::setStartSpinVar(float spin) { m_startSpinVar = spin; }
float SGParticleSystem::getEndSpin() { return m_endSpin; }
void SGParticleSystem::setEndSpin(float spin) { m_endSpin = spin; }
float SGParticleSystem::getEndSpinVar() { return m_endSpinVar; }
void SGParticleSystem::setEndSpinVar(float spin) { m_endSpinVar = spin; }
float SGParticleSystem::getEmissionRate() { return m_emissionRate; }
// This is births per second; 0 also stops the clock that ends a limited duration.
void SGParticleSystem::setEmissionRate(float rate) { m_emissionRate = rate; }
unsigned int SGParticleSystem::getTotalParticles() { return m_totalParticles; }
// The array is not resized: update works with the smaller of this number and the slots allocated,
// so raising it above those has no effect, and lowering it removes no living particle.
void SGParticleSystem::setTotalParticles(unsigned int totalParticles) { m_totalParticles = totalParticles; }
bool SGParticleSystem::isOpacityModifyRGB() { return m_opacityModifyRGB; }
void SGParticleSystem::setOpacityModifyRGB(bool opacityModifyRGB) { m_opacityModifyRGB = opacityModifyRGB; }
int SGParticleSystem::getPositionType() { return m_positionType; }
// The type is read on every step while startPos is recorded at birth, so it belongs before the
// first emission.
void SGParticleSystem::setPositionType(int positionType) { m_positionType = positionType; }
bool SGParticleSystem::isAutoRemoveOnFinish() { return m_autoRemoveOnFinish; }
void SGParticleSystem::setAutoRemoveOnFinish(bool autoRemoveOnFinish) { m_autoRemoveOnFinish = autoRemoveOnFinish; }
int SGParticleSystem::getEmitterMode() { return m_emitterMode; }
// initParticle fills in only the values of the mode set at birth, so change the mode while no
// particles are alive.
void SGParticleSystem::setEmitterMode(int mode) { m_emitterMode = mode; }

}  // namespace sg
