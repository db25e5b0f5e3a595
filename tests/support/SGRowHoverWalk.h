#pragma once

// A list moved from one end to the other as a player moves it (a notch of
// the wheel or a short drag at a time), the pointer resting before each
// step on what every row drawn shows and the hover box that opens read
// back: each row, recycled or new, must tell about its own thing.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/SGArray.h"
#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "support/SGPlayerMouse.h"
#include "support/SGPressDrawn.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHover.h"

namespace sgtest {

class RowHoverWalk {
public:
    // The nodes of a row to rest on, each with what its box must tell.
    using RowTriggers = std::function<std::vector<std::pair<sg::SGNode*, std::string>>(
        unsigned row, sg::extension::SGTableViewCell* cell)>;
    // What a box shown tells (by default a plain box's title).
    using Told = std::function<std::string(sg::SGNode* box)>;
    // One step of the list towards its end (down) or its start.
    using Step = std::function<void(PlayerMouse& mouse, bool down)>;

    RowHoverWalk(KV2HoverLayer* layer, sg::extension::SGTableView* table, std::function<void()> frame)
        : m_layer(layer), m_table(table), m_frame(std::move(frame))
    {
    }

    // A notch of the wheel, the pointer resting on the list.
    static Step wheel(sg::extension::SGTableView* table)
    {
        return [table](PlayerMouse& mouse, bool down) {
            const sg::SGRect view = table->getViewRect();
            mouse.restAt(sg::SGPoint(view.getMidX(), view.getMidY()));
            mouse.wheel(!down);
        };
    }

    // Moves the list step by step to its end; when triggers are given the
    // pointer first rests on each of them and the box shown is checked.
    void turn(bool down, const Step& step, const RowTriggers& triggers = nullptr, const Told& told = nullptr)
    {
        turnToEnd(m_table, m_mouse, m_frame, down, step, [&] {
            if (triggers) {
                restOnEachRow(triggers, told);
            }
        });
    }
    // The list moved step by step to its end, atEachStop run where it
    // stands before every step.
    static void turnToEnd(sg::extension::SGTableView* table, PlayerMouse& mouse, const std::function<void()>& frame,
                          bool down, const Step& step, const std::function<void()>& atEachStop)
    {
        for (int n = 0; n < 80; ++n) {
            const sg::SGPoint offset = table->getContentOffset();
            atEachStop();
            step(mouse, down);
            // A dragged list coasts and springs back from its ends: it has
            // settled when a few frames in a row leave it where it is.
            for (int frames = 0, still = 0; frames < 240 && still < 5; ++frames) {
                const sg::SGPoint before = table->getContentOffset();
                frame();
                still = table->getContentOffset().equals(before) ? still + 1 : 0;
            }
            if (table->getContentOffset().equals(offset)) {
                return;
            }
        }
        ADD_FAILURE() << "the list never came to its end";
    }
    // How often a recycled row came to tell another thing than it told when
    // rested on before: a walk that met none proves nothing.
    int retold() const { return m_retold; }
    unsigned int registeredTriggers() const { return m_layer->getTriggers()->count(); }

private:
    void restOnEachRow(const RowTriggers& triggers, const Told& told)
    {
        const unsigned int rows = m_table->getDataSource()->numberOfCellsInTableView(m_table);
        for (unsigned row = 0; row < rows; ++row) {
            sg::extension::SGTableViewCell* cell = m_table->cellAtIndex(row);
            if (cell == nullptr) {
                continue;
            }
            std::string firstTold;
            for (const auto& [node, expected] : triggers(row, cell)) {
                DrawnControl at;
                if (node == nullptr || !findDrawn(node, "a node of row " + std::to_string(row), &at)) {
                    continue;
                }
                m_mouse.restAt(at.point);
                sg::SGNode* box = m_layer->isHoverShown() ? m_layer->getShownHover() : nullptr;
                std::string said = "<no box>";
                if (box != nullptr) {
                    auto* plain = dynamic_cast<KVHover*>(box);
                    said = told ? told(box) : plain != nullptr ? plain->getTitle() : "<not a plain box>";
                }
                EXPECT_EQ(said, expected) << "row " << row;
                if (firstTold.empty()) {
                    firstTold = expected;
                }
            }
            if (firstTold.empty()) {
                continue;
            }
            const auto before = m_told.find(cell);
            if (before != m_told.end() && before->second != firstTold) {
                ++m_retold;
            }
            m_told[cell] = firstTold;
        }
    }

    KV2HoverLayer* m_layer;
    sg::extension::SGTableView* m_table;
    std::function<void()> m_frame;
    PlayerMouse m_mouse;
    std::map<sg::SGNode*, std::string> m_told;
    int m_retold = 0;
};

}  // namespace sgtest
