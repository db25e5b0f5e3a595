// The Known Details service: what the captain knows of the contact, read
// only.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "base/SGArray.h"
#include "contacts/KVZoneContactDetails.h"
#include "db/gamedb/ContactLinks.h"
#include "db/gamedb/Logs.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVZoneDelegate.h"
#include "labels/SGLabelBMFont.h"
#include "models/story/KVESystemLogModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameContactTraitModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVTextFormat.h"
#include "rules/KVZoneTexts.h"
#include "sprites/SGSprite.h"
#include "ui/KVELinearLayer.h"

namespace {

constexpr const char* kKnownHeaderFont = "fonts/font_kv2_table4_title.fnt";
constexpr const char* kKnownLineFont = "fonts/kv2_body_small_white.fnt";

// Declared apart from the definition because GCC does not accept the attribute on a definition. It
// has the compiler check the arguments against literal formats.
std::string knownDetailsText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string knownDetailsText(const char* format, ...)
{
    va_list args;
    // The argument list is read once and ended before the return; reading it a second time would
    // need va_copy.
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

// Returns null when the sprite frame is missing, so callers must test it before adding children.
// The background is stretched to the given size.
sg::extension::SGScale9Sprite* knownDetailsFrame(float width, float height)
{
    auto* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg3.png");
    if (frame != nullptr) {
        frame->setAnchorPoint(sg::SGPoint(0, 0));
        frame->setContentSize(sg::SGSize(width, height));
    }
    return frame;
}

}  // namespace

// Builds the page from top to bottom as one column, each section adding its rows to the same
// layout. It changes nothing on the contact, and rows whose background image is missing are left
// out.
KVELinearLayer* KVZoneContactDetails::buildKnownDetails()
{
    KVELinearLayer* layout = KVELinearLayer::create();
    CCGGameDb* db = getGameDb();
    const float W = static_cast<float>(offerPanelWidth);
    const int faction = contact->getFactionId();
    const std::string name = contact->getDisplayName();
    auto header = [&](const char* text) {
        layout->addNode(createTextBlock(text, W, -1, kKnownHeaderFont, 2, ""));
    };
    auto textLine = [&](const std::string& text, float width, const char* icon) {
        layout->addNode(createTextBlock(text.c_str(), width, -1, kKnownLineFont, 3, icon));
    };

    sg::SGNode* nameBlock = createTextBlock(name.c_str(), W, -1, "fonts/font_kv2_modal_title.fnt", 2, "");
    sg::SGLabelBMFont* standing = createLabel(
        knownDetailsText("%s %s", factionName(faction), contact->getTitle().c_str()).c_str(), 0, -1,
        "fonts/font_kv2_modal_title.fnt");
    // Anchored at its right edge, so a longer faction or title grows to the left. With a width of
    // 600 the text ends at 560.
    standing->setAnchorPoint(sg::SGPoint(1, 0.5f));
    standing->setPosition(sg::SGPoint(W - 40, 30));
    // Added to the name block rather than the layout, so that name and standing share one row.
    nameBlock->addChild(standing, 2);
    layout->addNode(nameBlock);

    header("Location");
    if (sg::extension::SGScale9Sprite* place = knownDetailsFrame(W, 90)) {
        // Without a zone delegate or a zone, the type name for 0 is shown.
        KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
        sg::SGLabelBMFont* where = createLabel(
            knownDetailsText("%s\n%s Zone", contact->getResidenceText().c_str(),
                             zoneTypeName(zone != nullptr ? zone->getZoneType() : 0))
                .c_str(),
            W - 60, -1, kKnownLineFont);
        where->setAnchorPoint(sg::SGPoint(0, 0));
        where->setPosition(sg::SGPoint(54, 27));
        place->addChild(where, 1);
        const std::string banner = std::string("small_") + factionBannerImage(faction);
        // The banner is optional: without its image the row still shows the residence.
        if (sg::SGSprite* flag = sg::SGSprite::createWithSpriteFrameName(banner.c_str())) {
            flag->setAnchorPoint(sg::SGPoint(0, 1));
            flag->setPosition(sg::SGPoint(10, 80));
            place->addChild(flag, 1);
        }
        // Inside the test on purpose, as there is nothing to add without the frame. The Location
        // heading remains either way.
        layout->addNode(place);
    }

    header("Influence");
    textLine(knownDetailsText("Currently %s's Influence among the %s is %d/100.", name.c_str(), factionName(faction),
                              contact->getInfluenceScore()),
             W - 30, "icon_prop_influence.png");
    // The highest score is worth a line only when it differs from the present one.
    if (contact->getInfluenceScore() != contact->getInfluenceScoreMax()) {
        textLine(knownDetailsText("This Contact's highest obtained Influence score is %d.",
                                  contact->getInfluenceScoreMax()),
                 W - 30, "icon_prop_influence.png");
    }

    header("Traits");
    int unknown = 0;
    sg::SGArray* traits = contact->getTraits();
    for (unsigned i = 0; traits != nullptr && i < traits->count(); ++i) {
        sg::SGObject* entry = traits->objectAtIndex(i);
        if (entry == nullptr) {
            break;
        }
        auto* trait = dynamic_cast<KVEGameContactTraitModel*>(entry);
        // An entry of the wrong type is counted as unknown along with traits the captain has not
        // learned, so only a known trait reveals its name.
        if (trait == nullptr || trait->getCharacterKnows() != 1) {
            ++unknown;
            continue;
        }
        sg::SGLabelBMFont* text = createBodyLabel(trait->getTraitDesc().c_str(), W - 60, -1);
        // The text is measured before its frame is made. Above a height of 36 everything is
        // stretched by 28: the frame grows from 70 to 98, the title moves from 40 to 68, and the
        // text from 10 to 24.
        const float e = text->getContentSize().height > 36 ? 28 : 0;
        sg::extension::SGScale9Sprite* frame = knownDetailsFrame(W, 70 + e);
        // A known trait without a frame is skipped, but not added to the unknown ones.
        if (frame == nullptr) {
            continue;
        }
        if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(trait->getTraitIcon().c_str())) {
            icon->setAnchorPoint(sg::SGPoint(0, 1));
            icon->setPosition(sg::SGPoint(10, e / 2 + 50));
            frame->addChild(icon, 1);
        }
        sg::SGLabelBMFont* title = createLabel(trait->getName().c_str(), W, -1, "fonts/font_kv2_white.fnt");
        title->setAnchorPoint(sg::SGPoint(0, 0));
        title->setPosition(sg::SGPoint(50, e + 40));
        frame->addChild(title, 1);
        text->setAnchorPoint(sg::SGPoint(0, 0));
        text->setPosition(sg::SGPoint(50, e / 2 + 10));
        frame->addChild(text, 1);
        layout->addNode(frame);
    }
    if (unknown > 0) {
        const char* kind = contact->isMalePortrait() ? "man" : "woman";
        // One and several need separate formats, since the singular has its number written out and
        // takes no count.
        textLine(unknown == 1
                     ? knownDetailsText("%s has 1 Trait that is currently unknown. A %s of intrigue.", name.c_str(), kind)
                     : knownDetailsText("%s has %d Traits that are currently unknown. A %s of intrigue.", name.c_str(),
                                        unknown, kind),
                 W, "icon_prop_rep.png");
    }

    // Serves both directions of a link. The format is picked at run time, so each one passed in
    // must take three strings and then an integer, in this order.
    auto linkLines = [&](sg::SGArray* links, const char* supports, const char* opposes) {
        for (unsigned i = 0; links != nullptr && i < links->count(); ++i) {
            auto* other = dynamic_cast<KVEGameContactModel*>(links->objectAtIndex(i));
            if (other == nullptr) {
                continue;
            }
            // Only a score above 0 reads as support; 0 and below use the opposing text and icon.
            // The sign is printed as well, as in "Rating -20".
            const int score = other->getLinkScore();
            const std::string text = knownDetailsText(score > 0 ? supports : opposes, factionName(other->getFactionId()),
                                                      other->getTitle().c_str(), other->getDisplayName().c_str(), score);
            // The second icon marks a contact the captain has already met; an empty name stands
            // for no icon.
            layout->addNode(createTextBlockWithIcons(
                text.c_str(), W, -1, kKnownLineFont, 3, score > 0 ? "icon_prop_influence.png" : "icon_prop_influence_bad.png",
                other->getCharacterKnows() == 1 ? "icon_prop_seen.png" : ""));
        }
    };
    header("Connections To Other Contacts");
    // The full range from -100 to 100 takes in opponents too, which the introductions filter out
    // of the same query.
    linkLines(gamedb::readGameContactsLinkedByScore(*db, contact->getId(), -100, 100), "Supports %s %s %s (Rating %d)",
              "Opposes %s %s %s (Rating %d)");
    // Links are read in the other direction here, from those who support or oppose this contact.
    // Unlike the section above, the heading appears only when there are entries.
    sg::SGArray* from = gamedb::readGameContactsByLinkTo(*db, contact->getId());
    if (from != nullptr && from->count() > 0) {
        header("Connections From Other Contacts");
        linkLines(from, "Supported by %s %s %s (Rating %d)", "Opposed by %s %s %s (Rating %d)");
    }

    sg::SGArray* logs = gamedb::readSystemLogs(*db, contact->getId());
    if (logs != nullptr && logs->count() > 0) {
        header("Recent Activities");
        for (unsigned i = 0; i < logs->count(); ++i) {
            auto* entry = dynamic_cast<KVESystemLogModel*>(logs->objectAtIndex(i));
            if (entry == nullptr) {
                continue;
            }
            // These lines take their width from the services area, not from the offer panel as the
            // rest of the page does.
            layout->addNode(createLabel(
                knownDetailsText("%s - %s", formatGameDate(entry->getGameTurn()), entry->getLogEntry().c_str()).c_str(),
                servicesBodySize.x - 40, -1, "fonts/kv2_body_small_blue.fnt"));
        }
    }
    return layout;
}
