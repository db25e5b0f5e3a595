// Visiting a contact while the zone riots: refused at low Rep, otherwise a
// risk the captain accepts or declines; a failed visit ends in a street
// battle against rioters, with Rep lost to the local authorities.
#include <algorithm>
#include <string>
#include <utility>

#include "actions/SGActions.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/Scores.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "hud/KVHudBarkBox.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "particles/SGParticleSystemQuad.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "services/KVContactDetailsOpener.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/CCGTextWriterWidget.h"
#include "zone/KVZone.h"

namespace {

// Index handed to getSkill for the skill that improves the odds in modalBoxClosed.
constexpr int kUnrestTacticsSkill = 5;

}  // namespace

// The contact's screen over the hub, with its fade; false (and a log line)
// when it cannot be made, a contact gone from the save among them.
bool KVZone::openContactScreen(int contactId)
{
    if (!KVContactDetailsOpener::push(this, regionMap, contactId)) {
        sg::SGLog("The details of contact %d cannot be shown", contactId);
        return false;
    }
    // Cleared after a successful push; on failure the flag keeps its old value, since the zone
    // stays in view.
    zonePanelLoaded = false;
    return true;
}

// Without unrest the contact's screen opens at once. With unrest, low Rep ends the visit here;
// otherwise the contact id is stored and the outcome is decided later in modalBoxClosed.
void KVZone::visitContact(int contactId)
{
    // Input goes off first, so a second tap cannot start another visit while this one is being
    // worked out. The refusals and the risk box switch it on again before returning.
    setInputEnabled(false);
    playSoundEffect(kClickSound, false);
    if (barkBox != nullptr) {
        barkBox->hideBark();
    }
    KVERumorZoneModel* rumor = getZoneRumor();
    // A missing rumor and one with id -1 both count as no unrest. The null test has to come first
    // because the other two read through the pointer.
    const bool rioting = rumor != nullptr && rumor->getId() != -1 && rumor->getRumorType() == kCivilUnrestRumor;
    if (!rioting) {
        if (!openContactScreen(contactId)) {
            setInputEnabled(true);
            refuse(kClosedServiceLine);
        }
        return;
    }
    KVECharacterRankModel* rank = getFactionRank();
    // The bound is strict: Rep -10 still gets the risk box, -11 is refused. A zone without a
    // faction rank skips this refusal.
    if (rank != nullptr && rank->getRep() < -10) {
        refuse("Local security refuses to approve our Contact meeting due to low Rep and ongoing riots (-10 Rep).");
        setInputEnabled(true);
        return;
    }
    // The box reports back just a tag and an answer, so the contact must be remembered here until
    // the captain decides.
    visitingContactId = contactId;
    showModalBox(kRiskBoxTag, {"btn_yes", "btn_no", ""}, "Risk Civil Unrest?",
                 "This faction holding is under martial law and all of our grav contacts have been forced into hiding. "
                 "We can attempt to visit them regardless, but there is significant risk that we will be attacked by "
                 "the rioters and rebels. If we make an attempt, we may end up in crew combat instead of reaching our "
                 "contact safely.",
                 "Higher Tactics Skill will help us avoid trouble but our Tactics saving Talents will not help here. If "
                 "we end up in a fight, we will suffer Rep loss with the local authorities for stirring up more "
                 "trouble.",
                 this);
    setInputEnabled(true);
}

// Answer 1 takes the risk and rolls against the crew's skill: success opens the contact's screen,
// failure goes to startStreetBattle. Boxes with another tag are ignored.
void KVZone::modalBoxClosed(int tag, int answer)
{
    if (tag != kRiskBoxTag) {
        return;
    }
    // Both answers call the visit off, and the stored id is reset so that no old contact is left
    // waiting.
    if (answer == -1 || answer == 2) {
        visitingContactId = -1;
        return;
    }
    if (answer != 1) {
        return;
    }
    KVMapShipSprite* figure = shipFigure();
    // A missing ship figure or skill record counts as skill 0, which leaves the base chance of 50.
    KVEJobModel* skills = figure != nullptr ? figure->getCrewJobSkills() : nullptr;
    const int tactics = skills != nullptr ? skills->getSkill(kUnrestTacticsSkill) : 0;
    // Skill 12 gives 62, and from skill 30 upward the chance stays at 80, so even the best crew
    // can end up in a fight.
    const int chance = std::min(tactics + 50, 80);
    // For a non-negative random value the roll is 0 to 99. With a chance of 62, rolls 0 to 61
    // succeed, which is 62 values out of 100.
    const int roll = nextRandomValue() % 100;
    if (roll < chance && visitingContactId != -1) {
        setTouchEnabled(false);
        if (barkBox != nullptr) {
            barkBox->hideBark();
        }
        // The id is copied and reset before the screen opens, so the visit is already closed on
        // the zone's side whatever openContactScreen returns.
        const int contact = visitingContactId;
        visitingContactId = -1;
        openContactScreen(contact);
        setTouchEnabled(true);
        return;
    }
    startStreetBattle();
}

void KVZone::startStreetBattle()
{
    CCGGameDb* db = getGameDb();
    KVEMapZoneModel* zone = getMapZone();
    KVECharacterRankModel* rank = getFactionRank();
    // Rolled once, ahead of the service, so the Rep taken and the number in the log text are the
    // same.
    const int loss = rollHalfToFull(6);
    // The lost standing, the log line and the fight's rows are one step: a
    // refused one tells nothing and starts no fight.
    const bool fought = runService("street_battle", [&] {
        // loseRep changes the model and updateCharacterRank writes it to the database; both need a
        // rank, so a zone without one skips them.
        if (rank != nullptr) {
            rank->loseRep(loss);
            gamedb::updateCharacterRank(*db, rank);
        }
        addLogEntry(KVEShipsLogModel::createEntry(currentTurn(), kRiotLogType,
                                                  "Battle in the streets overtook our contact visit.",
                                                  "Lost " + std::to_string(loss) + " Rep"));
        KVEGameCombatPendingModel* pending = KVEGameCombatPendingModel::create();
        pending->setCombatType(2);
        pending->setCombatTurn(1);
        pending->setAiType(2);
        // The pending combat has to be inserted before the crew is created, because its new id is
        // passed to createCombatCrew.
        const int pendingId = gamedb::insertGameCombatPending(*db, pending);
        KVTurnProcessor* turns = turnProcessor();
        // Without a map zone the faction falls back to 0, and without a turn processor the base
        // level falls back to 1.
        db->createCombatCrew(getDataDb(), 2, zone != nullptr ? zone->getFactionId() : 0,
                             turns != nullptr ? turns->combatBaseLevel() : 1, pendingId, 0, false, std::string());
        KVEGameScoreModel* score = gamedb::readGameScore(*db, kRiotScoreType);
        if (score != nullptr) {
            score->setScoreType(kRiotScoreType);
            // Each street battle adds one to the stored riot score. The map receives the model
            // after the increase, so it works with the new count.
            score->setScoreValue(score->getScoreValue() + 1);
            gamedb::saveGameScore(*db, score);
            if (regionMap != nullptr) {
                regionMap->applyBlockCode(score);
            }
        }
    });
    if (!fought) {
        return;
    }
    showZoneBanner(0, "Rioters Attack", "Civil Unrest!", factionBannerImage(zone != nullptr ? zone->getFactionId() : 0));
    // Three seconds outlast the banner's timed parts: the title ends after 2.25 s, the icon after
    // 2.2 s and the slower streak after 2.4 s.
    runAction(sg::SGSequence::create(sg::SGDelayTime::create(3.0f),
                                     sg::SGCallFunc::create(this, callfunc_selector(KVZone::playLandingEvents)),
                                     nullptr));
}

// Hides the zone's usual layers and adds the banner straight to the zone node, so hiding those
// layers does not hide it. The first parameter is unnamed and ignored.
void KVZone::showZoneBanner(int, std::string text, std::string title, std::string iconFrame)
{
    if (hud != nullptr) {
        hud->setVisible(false);
    }
    // Unlike the hud and the service panel, these two layers are used without a null check, so
    // they must exist before a banner is shown.
    mainLayer->setVisible(false);
    overlayLayer->setVisible(false);
    if (servicePanelNode != nullptr) {
        servicePanelNode->setVisible(false);
    }
    hideMainMenuTrio();

    const sg::SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    const float W = win.width;
    // A third of the height, cut to a whole number: 640 gives 213. The text, title, icon, streaks
    // and sparks are all placed relative to it.
    const float y0 = static_cast<float>(static_cast<int>(win.height) / 3);
    if (CCGTextWriterWidget* writer = CCGTextWriterWidget::create(sg::SGPoint(W, win.height), 28)) {
        writer->setPosition(sg::SGPoint(W * 0.5f, y0 + 50.0f));
        writer->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        writer->setScale(1.5f);
        addChild(writer, 100, kBannerTextTag);
        writer->writeText(text);
    }
    if (sg::SGLabelBMFont* label = sg::SGLabelBMFont::create(title.c_str(), "fonts/font_kv2_modal_title.fnt")) {
        label->setOpacity(0);
        label->setScale(1.3f);
        label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        label->setPosition(sg::SGPoint(W * 0.5f, y0 + 100.0f));
        addChild(label, 100, kBannerTitleTag);
        label->runAction(sg::SGSequence::create(sg::SGFadeIn::create(0.25f), sg::SGDelayTime::create(1.7f),
                                                sg::SGFadeOut::create(0.3f), sg::SGRemoveSelf::create(true)));
    }
    if (!iconFrame.empty()) {
        float textWidth = 0.0f;
        // This label is never added to the scene; it serves to measure the text. If it cannot be
        // made, the width stays 0.
        if (sg::SGLabelBMFont* measure = sg::SGLabelBMFont::create(text.c_str(), "fonts/font_kv2_table4_title.fnt")) {
            textWidth = measure->getContentSize().width;
        }
        if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(iconFrame.c_str())) {
            icon->setOpacity(0);
            icon->setScale(0.6f);
            icon->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            // The writer is scaled by 1.5, so 0.75 of the measured width is half the enlarged
            // text. With W 1000 and width 200 the icon stands at 500 - 150 - 160 = 190, left of
            // the text.
            icon->setPosition(sg::SGPoint(W * 0.5f - textWidth * 0.75f - 160.0f, y0 + 40.0f));
            addChild(icon, 99);
            icon->runAction(sg::SGSequence::create(sg::SGFadeIn::create(0.15f), sg::SGScaleTo::create(1.9f, 0.8f),
                                                   sg::SGFadeOut::create(0.15f), sg::SGRemoveSelf::create(true)));
        }
    }
    const auto streak = [&](sg::SGPoint from, sg::SGPoint middle, sg::SGPoint to, float scale, float time, float rate) {
        sg::SGSprite* s = sg::SGSprite::createWithSpriteFrameName("animation_warning1.png");
        if (s == nullptr) {
            return;
        }
        s->setOpacity(0);
        s->setAnchorPoint(sg::SGPoint(0.0f, 0.5f));
        s->setScale(scale);
        s->setPosition(from);
        addChild(s, 98);
        // Movement and fading run side by side. The movement takes twice `time` and removes the
        // sprite at its end, whatever stage the fade has reached.
        s->runAction(sg::SGSequence::create(sg::SGEaseIn::create(sg::SGMoveTo::create(time, middle), rate),
                                            sg::SGEaseOut::create(sg::SGMoveTo::create(time, to), rate),
                                            sg::SGRemoveSelf::create(true)));
        s->runAction(sg::SGSequence::create(sg::SGFadeIn::create(0.15f), sg::SGDelayTime::create(1.9f),
                                            sg::SGFadeOut::create(0.15f)));
    };
    streak(sg::SGPoint(-330.0f, y0), sg::SGPoint(W * 0.5f, y0), sg::SGPoint(W + 330.0f, y0), 1.0f, 1.0f, 0.5f);
    // The second streak crosses the other way, 35 lower, smaller and slower: 2.4 s against 2.0 s
    // for the first.
    streak(sg::SGPoint(W + 330.0f, y0 - 35.0f), sg::SGPoint(W * 0.5f, y0 - 35.0f), sg::SGPoint(-330.0f, y0 - 35.0f),
           0.8f, 1.2f, 0.8f);
    // One spark effect starts 100 beyond each side edge; the right one is turned by 180 degrees to
    // face the other way.
    for (const auto& [x, rotation] : {std::pair<float, float>{-100.0f, 0.0f}, {W + 100.0f, 180.0f}}) {
        if (sg::SGParticleSystemQuad* sparks = sg::SGParticleSystemQuad::create("peffs/peffect_combat_welcome.plist")) {
            sparks->setScale(0.8f);
            sparks->setPosition(sg::SGPoint(x, y0));
            sparks->setRotation(rotation);
            sparks->setAutoRemoveOnFinish(true);
            addChild(sparks, 100);
        }
    }
}
