// The dialog base and the message router without a window: the record array a dialog builds,
// what it owns, its commands and answer, and how the router hands Allegro's messages to a
// widget's typed operations. Nothing here starts a player, so Allegro is never started.
#include <gtest/gtest.h>

#include <allegro.h>

#include <memory>
#include <string>
#include <vector>

#include "alw/dialog.h"
#include "alw/dialog_component.h"
#include "alw/gui_callbacks.h"
#include "alw/mouse_sprite.h"
#include "alw/scene_manager.h"
#include "alw/widgets.h"
#include "zul/event.h"
#include "zul/log_capture.h"

namespace {

// Records what reaches it: the typed operations it is told to handle, and what falls through
// to defaultProc. Flags its destruction.
class ProbeWidget : public alw::DialogComponent {
public:
    // One defaultProc call as received: the message, the live record pointer and the c argument,
    // so the router tests can check that all three are passed on unchanged.
    struct Call {
        int msg;
        DIALOG* d;
        int c;
    };

    // The base constructor is given a fixed 10 by 10 size and a foreground colour of 1. The
    // placement test reads these back: the rect (120, 80, 130, 90) for a widget placed at (120,
    // 80), and a record foreground of 1. destroyed is optional; when given, it lets a test see
    // that the dialog deleted the widget it owns.
    explicit ProbeWidget(const std::string& name, int x = 0, int y = 0, bool* destroyed = nullptr)
        : alw::DialogComponent(name, x, y, 10, 10, 1, 2, 0, 0, 0, 0, nullptr, nullptr), destroyed_(destroyed) {}
    // The flag is written only when a pointer was given, so probes built without one can be
    // deleted with no effect.
    ~ProbeWidget() override {
        if (destroyed_)
            *destroyed_ = true;
    }

    // The router's typed click slot: an answer of -1 makes the router fall through to defaultProc,
    // any other answer is returned as the message's result.
    int onClick() override { return clickAnswer; }
    // Logs every fall-through before answering; a -1 answered here leaves the router with nothing
    // handled, which it turns into D_O_K.
    int defaultProc(int msg, DIALOG* d, int c) override {
        calls.push_back({msg, d, c});
        return defaultAnswer;
    }

    // Both answers start at -1, so an untouched probe hands every message on and ends in D_O_K.
    int clickAnswer = -1;
    int defaultAnswer = -1;
    std::vector<Call> calls;

private:
    // Not owned, and null when the probe was built without a flag to set.
    bool* destroyed_;
};

// Counts the messages the router reports.
class CountingDialog : public alw::AllegroDialogBase {
public:
    // The dialog's x and y are added to each widget's position at construct, as the placement test
    // traces with (100, 50).
    explicit CountingDialog(int x = 0, int y = 0) : alw::AllegroDialogBase("Counting", x, y, nullptr) {}
    // Hears of every routed message from the router. The result it is given is the value before a
    // final -1 becomes D_O_K.
    void onComponentMessage(alw::DialogComponent* component, int msg, int /*c*/, int result) override {
        reported.push_back({component, msg, result});
    }
    struct Report {
        alw::DialogComponent* component;
        int msg;
        int result;
    };
    // Kept in the order the router reported, one entry per routed message.
    std::vector<Report> reported;
};

// With no widgets, construct still builds three records. The key devourer comes first and is
// routed through dialog_proc. The yield record follows with no component. The terminator, with a
// null proc, ends the array.
TEST(DialogBase, EmptyDialogHasTheKeyDevourerTheYieldRecordAndTheTerminator) {
    CountingDialog dialog;
    dialog.construct();
    // as_record views the array handed to Allegro as this code's record type, so fields like dp3
    // and proc can be read.
    const alw::DialogRecord* records = alw::as_record(dialog.getDialogArray());
    ASSERT_NE(records, nullptr);
    ASSERT_NE(dialog.getKeyDevourer(), nullptr);
    EXPECT_EQ(dialog.getKeyDevourer()->getName(), "Key Devourer");
    // dp3 holds the component of a widget record, which is how a record is tied back to its
    // object.
    EXPECT_EQ(records[0].dp3, dialog.getKeyDevourer());
    EXPECT_EQ(records[0].proc, &alw::dialog_proc);
    EXPECT_EQ(records[1].proc, &d_yield_proc);
    EXPECT_EQ(records[1].dp3, nullptr);
    EXPECT_EQ(records[2].proc, nullptr);
}

// Once widgets are added, they take the first indexes in the order added (0 and 1). The key
// devourer moves behind them, to index 2.
TEST(DialogBase, ConstructPlacesWidgetsOnceInTheOrderAdded) {
    CountingDialog dialog(100, 50);
    // addComponent returns the pointer it was given, typed as the base class, hence the cast back
    // to the probe.
    auto* first = static_cast<ProbeWidget*>(dialog.addComponent(new ProbeWidget("first", 5, 6)));
    auto* second = static_cast<ProbeWidget*>(dialog.addComponent(new ProbeWidget("second", 20, 30)));
    // Before construct a widget has no live record and an empty rect.
    EXPECT_EQ(first->getDialogRecord(), nullptr) << "no live record before construct";
    EXPECT_EQ(first->getRect(), zul::Rect());
    dialog.construct();
    // A second construct must not add the dialog's offset again.
    dialog.construct();
    const alw::DialogRecord* records = alw::as_record(dialog.getDialogArray());
    // Worked offset: 5 + 100 = 105 and 6 + 50 = 56; for the second widget 20 + 100 = 120 and 30 +
    // 50 = 80.
    EXPECT_EQ(first->x, 105) << "offset once";
    EXPECT_EQ(first->y, 56);
    EXPECT_EQ(records[1].x, 120);
    EXPECT_EQ(records[1].y, 80);
    EXPECT_EQ(records[1].dp3, second);
    EXPECT_EQ(second->getIndex(), 1);
    EXPECT_EQ(dialog.getKeyDevourer()->getIndex(), 2);
    // The rect runs from the placed corner to corner plus size: (120, 80) to (120 + 10, 80 + 10).
    EXPECT_EQ(second->getRect(), zul::Rect(120, 80, 130, 90));
    EXPECT_EQ(dialog.findComponent("second"), second);
    // Lookup by name matches case exactly.
    EXPECT_EQ(dialog.findComponent("Second"), nullptr);
    EXPECT_EQ(dialog.getFocusedComponent(), nullptr) << "no object has the focus";

    // Setters write both records once placed.
    second->setPosition(300, 310);
    second->setWidth(44);
    EXPECT_EQ(records[1].x, 300);
    EXPECT_EQ(records[1].w, 44);
    // Colour setters differ from position and size: the component's fg becomes 9, while the live
    // record keeps the 1 it got at construction.
    second->setFgColor(9);
    EXPECT_EQ(second->fg, 9);
    EXPECT_EQ(records[1].fg, 1) << "colours go to the own record only";
}

// A widget added after construct is still deleted with the dialog. It gets no owner and no record,
// and the already built array is left as it was.
TEST(DialogBase, WidgetAddedAfterConstructIsOwnedButHasNoRecord) {
    bool destroyed = false;
    ProbeWidget* late = nullptr;
    {
        CountingDialog dialog;
        dialog.construct();
        // The yield record still sits right after the key devourer, so no record was inserted for
        // this widget.
        late = static_cast<ProbeWidget*>(dialog.addComponent(new ProbeWidget("late", 0, 0, &destroyed)));
        EXPECT_EQ(late->getOwner(), nullptr);
        EXPECT_EQ(late->getDialogRecord(), nullptr);
        EXPECT_EQ(alw::as_record(dialog.getDialogArray())[1].proc, &d_yield_proc) << "the array is unchanged";
    }
    // Set by the probe's destructor as the dialog went out of scope, so the dialog owned and
    // deleted the late widget.
    EXPECT_TRUE(destroyed);
}

// addLateComponent puts its widget behind every addComponent widget at construct, even when it was
// called first.
TEST(DialogBase, LateWidgetsArePlacedBehindTheOthers) {
    CountingDialog dialog;
    auto* late = dialog.addLateComponent(new ProbeWidget("late"));
    auto* early = dialog.addComponent(new ProbeWidget("early"));
    dialog.construct();
    EXPECT_EQ(early->getIndex(), 0);
    EXPECT_EQ(late->getIndex(), 1);
}

// A command that counts its runs and flags its destruction, so the tests can tell when the queue
// releases it.
class FlaggedCommand : public alw::DelayedCommand {
public:
    // Neither pointer is owned; both must outlive the command.
    FlaggedCommand(int* runs, bool* destroyed) : runs_(runs), destroyed_(destroyed) {}
    ~FlaggedCommand() override { *destroyed_ = true; }
    void execute(alw::AllegroDialogInterfaceCommon* /*dialog*/) override { ++*runs_; }

private:
    int* runs_;
    bool* destroyed_;
};

// Commands are held by shared_ptr. A run command is dropped from the queue, and one never run is
// released when the dialog is destroyed.
TEST(DialogBase, CommandsRunOnceAndTheUnrunAreReleasedWithTheDialog) {
    int runs = 0;
    bool firstGone = false;
    bool secondGone = false;
    {
        CountingDialog dialog;
        dialog.queueCommand(std::make_shared<FlaggedCommand>(&runs, &firstGone));
        // The second run finds the queue empty, so the count stays 1.
        dialog.runQueuedCommands();
        dialog.runQueuedCommands();
        EXPECT_EQ(runs, 1);
        // The flag is already set right after the run, so the queue held the only reference and
        // let it go.
        EXPECT_TRUE(firstGone) << "dropped once run";
        dialog.queueCommand(std::make_shared<FlaggedCommand>(&runs, &secondGone));
        // Only the newly queued command is counted; the one already run is gone.
        EXPECT_EQ(dialog.queuedCommandCount(), 1u);
    }
    EXPECT_EQ(runs, 1) << "never run";
    EXPECT_TRUE(secondGone) << "but released";
}

// close works with no player: it stores the answer that getResult then reports.
TEST(DialogBase, CloseBeforeThePlayerStillReportsTheAnswer) {
    CountingDialog dialog;
    char answer = 7;
    // Before close, getResult answers false and zeroes the out value (7 becomes 0) rather than
    // leaving it.
    EXPECT_FALSE(dialog.getResult(answer));
    EXPECT_EQ(answer, 0);
    dialog.close(1);
    EXPECT_TRUE(dialog.getResult(answer));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(dialog.getPlayer(), nullptr);
    int closing = -5;
    // With no player, doUpdate returns 0 and does not write the closing value.
    EXPECT_EQ(dialog.doUpdate(closing, true), 0) << "no player: nothing to update";
    EXPECT_EQ(closing, -5);
}

// Without force, only widgets still fully opaque take the new value. b, at 50, is skipped. a takes
// 200, then counts as not opaque and ignores 100. Forcing sets both to 10.
TEST(DialogBase, OpacityGoesToOpaqueWidgetsUnlessForced) {
    CountingDialog dialog;
    auto* a = dialog.addComponent(new ProbeWidget("a"));
    auto* b = dialog.addComponent(new ProbeWidget("b"));
    b->setOpacity(50);
    dialog.setComponentsOpacity(200, false);
    EXPECT_EQ(a->getOpacity(), 200);
    EXPECT_EQ(b->getOpacity(), 50);
    dialog.setComponentsOpacity(100, false);
    EXPECT_EQ(a->getOpacity(), 200) << "no longer opaque: unchanged";
    dialog.setComponentsOpacity(10, true);
    EXPECT_EQ(a->getOpacity(), 10);
    EXPECT_EQ(b->getOpacity(), 10);
}

// -1 means no object accepted the dialog; isResultIndex compares with the stored index exactly.
TEST(DialogBase, ResultIndexIsTheAcceptingObjectOnly) {
    CountingDialog dialog;
    EXPECT_EQ(dialog.getResultIndex(), -1);
    EXPECT_FALSE(dialog.isResultIndex(0));
    dialog.setResultIndex(3);
    EXPECT_TRUE(dialog.isResultIndex(3));
    EXPECT_FALSE(dialog.isResultIndex(2));
}

// A free function and a global, because the callback table stores a plain function pointer; the
// test resets the global before use.
alw::AllegroDialogBase* g_constructed = nullptr;
void on_constructed(alw::AllegroDialogBase* dialog) { g_constructed = dialog; }

// A dialog built with no callback set must construct quietly. Once a callback is installed,
// construct hands it the dialog itself.
TEST(DialogBase, ConstructedCallbackGetsTheDialogAndAnEmptyEntryIsSkipped) {
    g_constructed = nullptr;
    {
        CountingDialog dialog;
        dialog.construct();  // no callback set
    }
    alw::GuiCallbacks callbacks;
    callbacks.onDialogConstructed = on_constructed;
    // set_gui_callbacks returns the table it replaced; it is restored at the end so later tests
    // run with no callback.
    const alw::GuiCallbacks previous = alw::set_gui_callbacks(callbacks);
    EXPECT_EQ(previous.onDialogConstructed, nullptr);
    CountingDialog dialog;
    dialog.construct();
    EXPECT_EQ(g_constructed, &dialog);
    alw::set_gui_callbacks(previous);
}

// The router order: the typed operation first, then defaultProc when that answers -1 or the
// message has no typed slot (MSG_WHEEL here). A final -1 becomes D_O_K, and every message is
// reported to the owning dialog.
TEST(MessageRouter, TypedOperationsFirstThenDefaultProcAndMinusOneBecomesZero) {
    struct Case {
        const char* name;
        int msg;
        int clickAnswer;
        int defaultAnswer;
        bool reachesDefault;
        // routed is what dialog_proc is expected to return for the case.
        int routed;
    };
    const Case cases[] = {
        {"unhandled message falls through", MSG_WHEEL, -1, 5, true, 5},
        {"typed slot answering -1 falls through", MSG_CLICK, -1, 6, true, 6},
        {"typed slot's answer is kept", MSG_CLICK, D_CLOSE, 6, false, D_CLOSE},
        {"a final -1 is D_O_K", MSG_IDLE, -1, -1, true, D_O_K},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingDialog dialog;
        auto* probe = static_cast<ProbeWidget*>(dialog.addComponent(new ProbeWidget("probe")));
        dialog.construct();
        probe->clickAnswer = c.clickAnswer;
        probe->defaultAnswer = c.defaultAnswer;
        // as_dialog gives the DIALOG pointer Allegro would pass; defaultProc must receive this
        // same pointer.
        DIALOG* live = alw::as_dialog(probe->getDialogRecord());
        // The value 42 is arbitrary, chosen to see c passed through unchanged.
        EXPECT_EQ(alw::dialog_proc(c.msg, live, 42), c.routed);
        ASSERT_EQ(probe->calls.size(), c.reachesDefault ? 1u : 0u);
        if (c.reachesDefault) {
            EXPECT_EQ(probe->calls[0].msg, c.msg);
            EXPECT_EQ(probe->calls[0].d, live);
            EXPECT_EQ(probe->calls[0].c, 42);
        }
        ASSERT_EQ(dialog.reported.size(), 1u) << "the owner hears of every message";
        EXPECT_EQ(dialog.reported[0].component, probe);
        EXPECT_EQ(dialog.reported[0].msg, c.msg);
        // The report carries the raw -1, not the D_O_K that dialog_proc returned.
        EXPECT_EQ(dialog.reported[0].result, c.routed == D_O_K ? -1 : c.routed);
    }
}

// The focus messages set and clear D_GOTFOCUS in the component's own flags, which hasFocus reads,
// and leave the live record's flags unchanged.
TEST(MessageRouter, FocusMessagesSetTheOwnFocusBit) {
    CountingDialog dialog;
    auto* probe = dialog.addComponent(new ProbeWidget("probe"));
    dialog.construct();
    alw::dialog_proc(MSG_GOTFOCUS, alw::as_dialog(probe->getDialogRecord()), 0);
    EXPECT_TRUE(probe->hasFocus());
    EXPECT_TRUE(probe->flags & D_GOTFOCUS);
    EXPECT_FALSE(probe->getDialogRecord()->flags & D_GOTFOCUS) << "the own record only";
    alw::dialog_proc(MSG_LOSTFOCUS, alw::as_dialog(probe->getDialogRecord()), 0);
    EXPECT_FALSE(probe->hasFocus());
}

// Hiding a parent also hides its child, in both the component and its live record; showing undoes
// both. Disabling is tracked apart from the flags.
TEST(DialogComponent, HidingReachesTheChildAndDisablingLeavesTheFlags) {
    CountingDialog dialog;
    auto* parent = dialog.addComponent(new ProbeWidget("parent"));
    auto* child = dialog.addComponent(new ProbeWidget("child"));
    parent->setChild(child);
    dialog.construct();
    alw::hide_component(parent);
    EXPECT_TRUE(parent->isHidden());
    EXPECT_TRUE(child->isHidden());
    EXPECT_TRUE(child->getDialogRecord()->flags & D_HIDDEN) << "the live record too";
    alw::show_component(parent);
    EXPECT_FALSE(child->isHidden());
    EXPECT_FALSE(child->getDialogRecord()->flags & D_HIDDEN);

    const int flags = parent->flags;
    // setEnabled(false) returns true and isEnabled turns false, yet neither the component's flags
    // nor the record's flags change.
    EXPECT_TRUE(parent->setEnabled(false)) << "answers the disabled flag";
    EXPECT_FALSE(parent->isEnabled());
    EXPECT_EQ(parent->flags, flags);
    EXPECT_EQ(parent->getDialogRecord()->flags, flags);
}

// Without an owner, the tooltip calls are no-ops apart from storing the text. A placed widget
// whose dialog has no sprite manager also gets no tooltip id.
TEST(DialogComponent, TooltipsNeedAnOwnerWithASpriteManager) {
    ProbeWidget loose("loose");
    loose.setToolTip("text");
    loose.showToolTip();
    EXPECT_EQ(loose.getToolTipId(), zul::Event::eInvalidId);
    loose.hideToolTip();
    // updateToolTip still replaces the stored text even though nothing is shown.
    loose.updateToolTip("other");
    EXPECT_EQ(loose.getToolTip(), "other");

    CountingDialog dialog;
    auto* placed = dialog.addComponent(new ProbeWidget("placed"));
    dialog.construct();
    placed->setToolTip("text");
    // MSG_GOTMOUSE is routed like any other message; it does not raise a tooltip here.
    alw::dialog_proc(MSG_GOTMOUSE, alw::as_dialog(placed->getDialogRecord()), 0);
    EXPECT_EQ(placed->getToolTipId(), zul::Event::eInvalidId) << "silently none without a sprite manager";
}

// The tooltip goes 10 pixels off the widget. It goes right of and below the widget in the left and
// upper halves, and left of or above it from the midpoint on. It is then pulled inside the right
// and bottom edges with a 10 pixel margin; the left and top edges are not clamped.
TEST(TooltipPlacement, BesideTheWidgetByTheHalfOfTheScreenAndInsideTheRightAndBottomEdges) {
    struct Case {
        const char* name;
        zul::Rect widget;
        zul::Point size;
        zul::Point expected;
    };
    const zul::Point screen(640, 480);
    // Worked examples. Right half: 600 - 100 - 10 = 490. Right clamp: 640 - 10 - 400 = 230.
    // Covering case: clamped to (130, 170), it would lie over the widget, so it goes above at 200
    // - 300 - 10 = -110.
    const Case cases[] = {
        {"left and upper half: right of and below", zul::make_rect(0, 0, 50, 20), {100, 30}, {60, 30}},
        {"right half: left of it", zul::make_rect(600, 0, 30, 20), {100, 30}, {490, 30}},
        {"lower half: above it", zul::make_rect(10, 300, 30, 20), {100, 30}, {50, 260}},
        {"x exactly half: left of it", zul::make_rect(320, 0, 10, 10), {100, 30}, {210, 20}},
        {"would cross the right edge: ends 10 from it", zul::make_rect(300, 0, 10, 10), {400, 30}, {230, 20}},
        {"would cross the bottom: ends 10 from it", zul::make_rect(0, 100, 10, 10), {50, 400}, {20, 70}},
        {"no clamp at the left", zul::make_rect(330, 0, 10, 10), {400, 30}, {-80, 20}},
        // Below the widget and moved back up and left inside the edges, a large tooltip would lie
        // over it: it goes above.
        {"moved back over the widget: above it", zul::make_rect(100, 200, 100, 40), {500, 300}, {130, -110}},
        {"no side free: the first place", zul::make_rect(0, 0, 640, 480), {100, 30}, {530, 440}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(alw::place_tooltip(screen, c.widget, c.size), c.expected);
    }
}

// The other widgets of its dialog: the tooltip takes the first side that leaves them free with
// the whole tooltip on the screen, else its place as without them.
TEST(TooltipPlacement, KeepsOffTheDialogsOtherWidgetsWhereASideHasRoom) {
    // Same placement with the dialog's other widget rects to avoid, on a 640 by 480 screen and a
    // 100 by 30 tooltip.
    struct Case {
        const char* name;
        zul::Rect widget;
        std::vector<zul::Rect> others;
        zul::Point expected;
    };
    const zul::Point screen(640, 480);
    const zul::Point size(100, 30);
    const zul::Rect widget = zul::make_rect(100, 100, 50, 20);
    // The label at (170, 135) overlaps the first place (160, 130), so the tooltip goes above at
    // 100 - 30 - 10 = 60. In the last case, above would start at 5 - 40 = -35 and left at -100, so
    // the first place (70, 35) is kept.
    const Case cases[] = {
        {"nothing in the way: right of and below", widget, {zul::make_rect(400, 400, 50, 20)}, {160, 130}},
        {"a label where it would go: above", widget, {zul::make_rect(170, 135, 60, 15)}, {160, 60}},
        {"labels below and above: left of it, below", zul::make_rect(300, 100, 50, 20),
         {zul::make_rect(370, 135, 60, 15), zul::make_rect(370, 70, 60, 15)}, {190, 130}},
        {"in the way on every side: its place as without them", widget,
         {zul::make_rect(0, 50, 400, 15), zul::make_rect(0, 140, 400, 15)}, {160, 130}},
        {"above would leave the screen: its place as without them", zul::make_rect(10, 5, 50, 20),
         {zul::make_rect(80, 40, 60, 15)}, {70, 35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(alw::place_tooltip(screen, c.widget, size, c.others), c.expected);
    }
}

// A list's row: its tooltip stands beside the list at the row's height, on the side with room,
// else just under or over the row; it never covers the row while a place off it is on the screen.
TEST(TooltipPlacement, ARowsTooltipStandsBesideItsRow) {
    // Row placement uses the list's sides with a 10 pixel gap and the row's top as y. When neither
    // side has room, it falls back to under or over the row with a 2 pixel gap.
    struct Case {
        const char* name;
        zul::Rect list;
        int rowTop;
        zul::Point size;
        std::vector<zul::Rect> others;
        zul::Point expected;
    };
    const zul::Point screen(640, 480);
    const zul::Rect left = zul::make_rect(100, 50, 200, 300);
    const zul::Rect right = zul::make_rect(400, 50, 200, 300);
    const zul::Rect low = zul::make_rect(100, 300, 200, 170);
    // Worked examples. Right side: 300 + 10 = 310. Left side: 400 - 10 - 150 = 240. Under the row:
    // 71 + 20 + 2 = 93. Over the row: 450 - 20 - 2 = 428. Near the bottom, 440 + 40 passes 470, so
    // y becomes 480 - 10 - 40 = 430.
    const Case cases[] = {
        {"right of the list, level with the row", left, 71, {150, 20}, {}, {310, 71}},
        {"no room right of it: left of it", right, 71, {150, 20}, {}, {240, 71}},
        {"no room beside it: just under the row", left, 71, {400, 20}, {}, {101, 93}},
        {"no room beside it nor under the row: just over it", low, 450, {400, 20}, {}, {101, 428}},
        {"near the bottom: moved up, still level with the row", low, 440, {150, 40}, {}, {310, 430}},
        {"a label right of the list: left of it", zul::make_rect(200, 50, 150, 300), 71, {150, 20},
         {zul::make_rect(360, 65, 100, 20)}, {40, 71}},
        {"labels on both sides: right of the list over the label", zul::make_rect(200, 50, 150, 300), 71,
         {150, 20}, {zul::make_rect(360, 65, 100, 20), zul::make_rect(0, 65, 190, 20)}, {360, 71}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row lies one pixel inside the list on each side and is 20 pixels high from rowTop.
        const zul::Rect row(c.list.x1 + 1, c.rowTop, c.list.x2 - 1, c.rowTop + 20);
        EXPECT_EQ(alw::place_row_tooltip(screen, c.list, row, c.size, c.others), c.expected);
    }
}

}  // namespace

namespace {

// The frame's two queues that the program leaves empty: unsorted, running events handled in
// the order queued, each under its own qualified name.
TEST(FrameQueues, TaskAndMouseSpriteQueuesLogUnderTheirQualifiedNames) {
    // Appends its number when run and marks itself processed, so the order of the runs can be
    // compared afterwards.
    struct Counted : alw::TaskEvent {
        explicit Counted(std::vector<int>* order, int n) : order_(order), n_(n) {}
        void doAction() override {
            order_->push_back(n_);
            setState(eProcessed);
        }
        std::vector<int>* order_;
        int n_;
    };
    std::vector<int> order;
    {
        qvtest::LogCapture log;
        alw::TaskManager tasks;
        EXPECT_FALSE(tasks.isSorted());
        // Posted out of order on purpose. The queue is unsorted, so the numbers run in posting
        // order, 3, 1, 2, rather than sorted.
        for (int n : {3, 1, 2})
            tasks.postEvent(new Counted(&order, n));
        // Only running events are processed, and these are all running, so all three run in this
        // one pass.
        tasks.processEvents(alw::TaskEventHandler(zul::EventHandler::eProcessRunning));
        EXPECT_TRUE(log.contains("[zul::EventManager<class alw::TaskEvent,class alw::TaskEventHandler>::postEvent] "
                                 "TaskManager::postEvent() -> "));
    }
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));

    qvtest::LogCapture log;
    { alw::MouseSpriteManager sprites; }
    EXPECT_TRUE(log.contains("[zul::EventManager<class alw::MouseSpriteChangeEvent,class zul::EventHandler>"
                             "::deleteAllEvents] MouseSpriteManager::deleteAllEvents()"));
    EXPECT_TRUE(log.contains("Events to delete = 0"));
}

}  // namespace
