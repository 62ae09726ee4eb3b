/*
 * Follows game objects and components through their life: waking, starting, updating, being
 * switched off, destroyed and searched for. Recorder components write each hook into one journal,
 * prefixed with the object's name, and the tests compare that list after stepping frames.
 * Activation takes effect inside the call that changes it, whereas Start waits for a frame and
 * destruction for the end of one.
 */
#include <gmock/gmock.h>

#include "support/engine_fixture.h"
#include "support/recorder.h"

namespace {

using testing::ElementsAre;
using testing_support::EngineFixture;
using testing_support::Recorder;

class ObjectModel : public EngineFixture {
  protected:
    // The recorders write into the journal until the engine is gone.
    void TearDown() override { Shutdown(); }
    // On an active object Awake and OnEnable run inside AddComponent, before the journal is
    // attached, so they go unrecorded. Pass false to have them recorded when the object is
    // activated later.
    Recorder& Make(const std::string& name, bool active = true) {
        auto& object = world().CreateObject(name);
        object.SetActive(active);
        auto& r = object.AddComponent<Recorder>();
        r.journal = &journal;
        return r;
    }
    // Hands over the entries and leaves the journal empty, so each check sees only what happened
    // since the last one.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
    // A member of this class is destroyed before the base fixture, which is why the engine has to
    // be shut down in TearDown.
    std::vector<std::string> journal;
};

TEST_F(ObjectModel, HooksRunInFrameOrder) {
    // Awake needs the journal before it runs, so attach it through a factory-made object.
    auto& object = world().CreateObject("A");
    object.SetActive(false);
    auto& r = object.AddComponent<Recorder>();
    r.journal = &journal;
    object.SetActive(true);
    // No Step was needed: both hooks ran within SetActive.
    EXPECT_THAT(Take(), ElementsAre("A.Awake", "A.OnEnable"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("A.Start", "A.Update", "A.LateUpdate"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("A.Update", "A.LateUpdate"));
    world().Destroy(object);
    Step();
    // Destroyed during the frame: no more updates, its end-of-frame hooks run.
    EXPECT_THAT(Take(), ElementsAre("A.OnDisable", "A.OnDestroy"));
}

TEST_F(ObjectModel, InactiveObjectWaitsForActivationBeforeAwake) {
    Recorder& r = Make("B", false);
    Step(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(r.updates, 0);
    r.gameObject().SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("B.Awake", "B.OnEnable"));
    Step();
    r.gameObject().SetActive(false);
    Step();
    // OnDisable was recorded by SetActive itself, and the second step added nothing, so the count
    // of updates stays at 1.
    EXPECT_THAT(Take(), ElementsAre("B.Start", "B.Update", "B.LateUpdate", "B.OnDisable"));
    EXPECT_EQ(r.updates, 1);
}

TEST_F(ObjectModel, DisabledComponentSkipsUpdatesAndStart) {
    Recorder& r = Make("C");
    r.SetEnabled(false);
    // Throws away the OnDisable that SetEnabled(false) has just recorded.
    Take();
    Step(2);
    EXPECT_EQ(r.updates, 0);
    r.SetEnabled(true);
    Step();
    EXPECT_THAT(Take(), ElementsAre("C.OnEnable", "C.Start", "C.Update", "C.LateUpdate"));
}

TEST_F(ObjectModel, ParentActivationReachesChildren) {
    Recorder& parent = Make("P");
    Recorder& child = Make("K");
    child.transform().SetParent(&parent.transform());
    parent.gameObject().SetActive(false);
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
    // Only the effective state follows the parent. The child keeps its own flag, so it comes back
    // by itself when the parent does.
    EXPECT_TRUE(child.gameObject().activeSelf());
    Step();
    EXPECT_EQ(child.updates, 0);
    parent.gameObject().SetActive(true);
    EXPECT_TRUE(child.gameObject().activeInHierarchy());
}

TEST_F(ObjectModel, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : engine::Component {
        std::vector<std::string>* journal = nullptr;
        void Update() override {
            // Without this guard every frame would add another Recorder.
            if (!spawned) {
                spawned = true;
                // Awake and OnEnable run here at once, but Start and the updates wait for the next
                // frame even though this one is still under way.
                auto& r = gameObject().AddComponent<Recorder>();
                r.journal = journal;
            }
        }
        bool spawned = false;
    };
    auto& object = world().CreateObject("S");
    object.AddComponent<Spawner>().journal = &journal;
    Step();
    EXPECT_TRUE(Take().empty()) << "Awake ran before the journal was set, nothing else yet";
    Step();
    EXPECT_THAT(Take(), ElementsAre("S.Start", "S.Update", "S.LateUpdate"));
}

TEST_F(ObjectModel, RefsReadEmptyOnceTheObjectIsGone) {
    Recorder& r = Make("D");
    engine::Ref<Recorder> ref(&r);
    engine::Ref<engine::GameObject> objectRef(&r.gameObject());
    world().Destroy(r.gameObject());
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objectRef);
    // The freed slot is reused by a new object; the old reference must not find it.
    Make("E");
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objectRef);
}

TEST_F(ObjectModel, DestroyingAParentTakesItsChildrenAndSiblingsStay) {
    Recorder& parent = Make("P");
    Recorder& child = Make("K");
    Recorder& other = Make("O");
    child.transform().SetParent(&parent.transform());
    engine::Ref<Recorder> childRef(&child);
    Take();
    world().Destroy(parent.gameObject());
    // The child is now due for destruction twice, by itself and through its parent; the counts
    // below show that its OnDestroy runs once.
    world().Destroy(child.gameObject());  // twice over is harmless
    Step();
    EXPECT_FALSE(childRef);
    auto log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "K.OnDestroy"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "P.OnDestroy"), 1);
    EXPECT_TRUE(other.gameObject().activeInHierarchy());
}

TEST_F(ObjectModel, DestroyingAComponentKeepsItsObject) {
    Recorder& r = Make("F");
    engine::Ref<engine::GameObject> object(&r.gameObject());
    world().Destroy(r);
    // A component marked for destruction is hidden from lookups at once, although it is removed
    // only by the Step that follows.
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    Step();
    EXPECT_TRUE(object);
    EXPECT_EQ(object->components().size(), 1U);  // the transform
}

TEST_F(ObjectModel, OnDestroyMayDestroyOthers) {
    struct Chain : engine::Component {
        engine::Ref<engine::GameObject> next;
        void OnDestroy() override {
            // This runs while the end-of-frame destruction is already in progress, and the same
            // Step must still take `next` along. The check is needed because the reference reads
            // empty once its object is gone.
            if (next) {
                gameObject().world().Destroy(*next);
            }
        }
    };
    auto& a = world().CreateObject("a");
    auto& b = world().CreateObject("b");
    a.AddComponent<Chain>().next = &b;
    engine::Ref<engine::GameObject> bRef(&b);
    world().Destroy(a);
    Step();
    EXPECT_FALSE(bRef);
}

TEST_F(ObjectModel, FindSkipsInactiveAndDestroyed) {
    // Created first and under the same name, so a search that ignored the active state would come
    // upon this one.
    Recorder& hidden = Make("G", false);
    Recorder& shown = Make("G");
    EXPECT_EQ(world().FindObjectOfType<Recorder>(), &shown);
    EXPECT_EQ(world().Find("G"), &shown.gameObject());
    world().Destroy(shown.gameObject());
    EXPECT_EQ(world().FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(world().Find("G"), nullptr);
    // With true the inactive object is found, but the destroyed one is not, even before the frame
    // has ended.
    EXPECT_EQ(world().FindObjectsOfType<Recorder>(true).size(), 1U);
    (void)hidden;
}

TEST_F(ObjectModel, FindsByPathAndChildrenInHierarchyOrder) {
    auto& root = world().CreateObject("Canvas");
    auto& mid = world().CreateObject("Mid");
    auto& a = world().CreateObject("A");
    auto& b = world().CreateObject("B");
    // The tree is Canvas with the children Mid and B, and A below Mid.
    mid.transform().SetParent(&root.transform());
    a.transform().SetParent(&mid.transform());
    b.transform().SetParent(&root.transform());
    for (auto* o : {&root, &mid, &a, &b}) {
        o->AddComponent<Recorder>();
    }
    EXPECT_EQ(world().Find("Canvas/Mid/A"), &a);
    EXPECT_EQ(world().Find("Canvas/B"), &b);
    EXPECT_EQ(world().Find("Canvas/Nope"), nullptr);
    std::vector<std::string> names;
    for (auto* r : root.GetComponentsInChildren<Recorder>()) {
        names.push_back(r->name());
    }
    // Depth first: A comes before B because Mid's whole branch is visited before its sibling.
    EXPECT_THAT(names, ElementsAre("Canvas", "Mid", "A", "B"));
    mid.SetActive(false);
    // Mid takes A out with it, leaving Canvas and B; passing true brings all four back.
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 2U);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 4U);
}

}  // namespace
