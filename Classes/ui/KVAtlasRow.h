#pragma once

namespace sg {
class SGNode;
}  // namespace sg
class KVEMapZoneModel;
class KVLayer;

// The row of a star atlas: a system with one zone half on the left and, for
// a second zone, one on the right, each with its banner, name, kind, the
// four service slots and the marks of its services and finds. The parts
// keep fixed tags: a right part's is 1000 above the left one's, a denied
// service's 2000 above the offered one's.
namespace kvatlas {

constexpr int kRowTitleTag = 201;
constexpr int kRowHighlightTag = 9987;
constexpr int kRowSeparatorTag = 1000;
constexpr int kRowBannerTag = 1001;
constexpr int kRowZoneNameTag = 1003;
constexpr int kRowZoneLineTag = 1004;
constexpr int kRowRefuelMark = 1005;
constexpr int kRowExploreMark = 1006;
constexpr int kRowContactMark = 1007;
constexpr int kRowMissionMark = 1008;
constexpr int kRowRepairMark = 1009;
constexpr int kRowDoctorMark = 1010;
constexpr int kRowSpiceMark = 1011;
constexpr int kRowStashMark = 1012;
constexpr int kRowDeniedOffset = 2000;
constexpr int kRowRightOffset = 1000;
constexpr int kRowLeftSlotTag = 7010;
constexpr int kRowRightSlotTag = 8010;

// Adds the parts of a new row to the cell, all with their tags.
void addRowParts(KVLayer* builder, sg::SGNode* cell, int width, int height, const char* titleFont);
// Brings one half (offset 0 or kRowRightOffset) up to date for its zone
// with the captain's standing there; a null zone hides the half.
void showZoneHalf(KVLayer* builder, sg::SGNode* cell, int offset, const KVEMapZoneModel* zone, int rep);

}  // namespace kvatlas
