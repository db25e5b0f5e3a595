/*
 * Declares a layer that is its own grid's data source and delegate: the grid calls back into it
 * for cells, while touches on items, scrolling and zooming are answered with nothing. Instances
 * come from create, since the constructor is private, and setOptionsDelegate names who hears that
 * the screen has closed.
 */
#pragma once

#include "services/KVActivities.h"
#include "ui/KVEGridView.h"
#include "ui/KVLayer.h"

namespace sg {
class SGArray;
}
class KVEOptionsDelegate;

// The credited names from the static data, three to a row, over the main menu.
class KVMenuCredits : public KVLayer, public KVEGridViewDataSource, public KVEGridViewDelegate, public KVDataActivity {
public:
    static constexpr int kTitleFontTag = 200;
    static constexpr int kBlueFontTag = 201;
    static constexpr int kRowHeight = 60;

    static KVMenuCredits* create();
    ~KVMenuCredits() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void keyBackClicked() override;
    void keyReleased(int keyCode) override;

    virtual KVEOptionsDelegate* getOptionsDelegate() { return m_optionsDelegate; }
    virtual void setOptionsDelegate(KVEOptionsDelegate* delegate) { m_optionsDelegate = delegate; }
    KVEGridView* getGridView() { return m_gridView; }
    int getCount() const { return m_count; }
    int getCurrentIndex() const { return m_currentIndex; }

    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::SGNode* gridCellForItem(sg::extension::SGTableView* table, int itemIndex, sg::SGNode* existing) override;
    void scrollViewDidScroll(sg::extension::SGScrollView*) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView*) override {}

private:
    void modalBoxClosed(int, int) override {}
    void gridItemTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell*, int) override {}

    KVMenuCredits() = default;

    // Borrowed: the screen neither retains nor releases it. With null, closing tells nobody.
    KVEOptionsDelegate* m_optionsDelegate = nullptr;
    int m_rowWidth = 0;
    KVEGridView* m_gridView = nullptr;
    int m_topOffset = 0;
    int m_count = 0;
    int m_currentIndex = -1;
    // Retained in init and released in the destructor. It is still null when the base layer's init
    // fails, so the destructor tests it.
    sg::SGArray* m_lines = nullptr;
};
