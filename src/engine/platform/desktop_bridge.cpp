/*
 * Plays the part of a few Android classes on the desktop, so that code written against the bridge
 * runs unchanged. Objects are plain maps of named values: Construct and InvokeStatic make them,
 * the setters in Invoke fill them in, and StartActivity reads them back and acts through the
 * clipboard or the URL opener. Calls are written to calls_ before they are carried out, so one
 * that then fails with a JavaError is usually on record too. Classes, methods and argument counts
 * outside the simulated set mostly end in errors named after Java's own.
 */
#include "engine/platform/desktop_bridge.h"

#include <map>

#include "engine/core/log.h"

namespace engine::platform {

namespace {

constexpr std::string_view kIntent = "android.content.Intent";
constexpr std::string_view kUri = "android.net.Uri";
constexpr std::string_view kActivity = "android.app.Activity";
constexpr std::string_view kPackageManager = "android.content.pm.PackageManager";
constexpr std::string_view kTool = "com.orrin.playtool.tool";

// Built on first use and shared afterwards. The transparent comparison lets a string_view be
// looked up without making a string of it.
const std::map<std::string, JavaValue, std::less<>>& IntentStatics() {
    static const std::map<std::string, JavaValue, std::less<>> statics{
        {"ACTION_VIEW", std::string("android.intent.action.VIEW")},
        {"ACTION_SEND", std::string("android.intent.action.SEND")},
        {"ACTION_CHOOSER", std::string("android.intent.action.CHOOSER")},
        {"EXTRA_SUBJECT", std::string("android.intent.extra.SUBJECT")},
        {"EXTRA_TEXT", std::string("android.intent.extra.TEXT")},
        {"EXTRA_INTENT", std::string("android.intent.extra.INTENT")},
        {"EXTRA_TITLE", std::string("android.intent.extra.TITLE")},
        {"FLAG_ACTIVITY_NEW_TASK", std::int32_t{0x10000000}},
    };
    return statics;
}

// An object of one of the simulated classes: its fields by name.
class DesktopObject final : public JavaObjectRef {
  public:
    explicit DesktopObject(std::string_view className) : className_(className) {}
    const std::string& className() const override { return className_; }
    // Keyed by the setter's name without "set", such as Action or Package; a Uri keeps its address
    // under "text".
    std::map<std::string, JavaValue, std::less<>> fields;
    // What putExtra stored, kept apart from the fields so that an extra's name cannot collide with
    // one.
    std::map<std::string, JavaValue, std::less<>> extras;

    // A field that was not set reads as null, not as an error.
    JavaValue Field(std::string_view name) const {
        auto it = fields.find(name);
        return it == fields.end() ? JavaValue{} : it->second;
    }

  private:
    std::string className_;
};

// The cast gives null both for an empty pointer and for an object of another bridge's class, so
// both end in the same exception. The reference is good only while the caller holds the object.
DesktopObject& Of(const JavaObject& object) {
    auto* desktop = dynamic_cast<DesktopObject*>(object.get());
    if (!desktop) {
        throw JavaError("java.lang.NullPointerException: a method called on null");
    }
    return *desktop;
}

std::string Signature(std::string_view method, const std::vector<JavaValue>& args) {
    std::string text(method);
    text += "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        text += (i ? ", " : "") + Describe(args[i]);
    }
    return text + ")";
}

// Does not return, so functions with a result can end in it.
[[noreturn]] void NoMethod(std::string_view className, std::string_view method,
                           const std::vector<JavaValue>& args) {
    throw JavaError("java.lang.NoSuchMethodError: " + std::string(className) + "." +
                    Signature(method, args));
}

// Has to come before the arguments are indexed, as the list may be shorter than the method needs.
void Expect(std::size_t count, std::string_view className, std::string_view method,
            const std::vector<JavaValue>& args) {
    if (args.size() != count) {
        NoMethod(className, method, args);
    }
}

}  // namespace

// The notices may be null; each use checks for that and otherwise skips the on-screen part.
DesktopAndroidBridge::DesktopAndroidBridge(UrlOpener& opener, Clipboard& clipboard,
                                           ScreenNotices* notices, DesktopBridgeOptions options)
    : opener_(opener), clipboard_(clipboard), notices_(notices), options_(std::move(options)) {}

// Writes the call as it would look in source, for example new
// android.content.Intent("android.intent.action.VIEW").
void DesktopAndroidBridge::Record(std::string call, const std::vector<JavaValue>& args) {
    call += "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        call += (i ? ", " : "") + Describe(args[i]);
    }
    calls_.push_back(call + ")");
}

JavaObject DesktopAndroidBridge::Construct(std::string_view className,
                                           std::vector<JavaValue> args) {
    Record("new " + std::string(className), args);
    if (className == kIntent) {
        auto intent = std::make_shared<DesktopObject>(kIntent);
        // An intent takes either no argument or its action; a single argument that is not a string
        // throws from AsString.
        if (args.size() == 1) {
            intent->fields["Action"] = AsString(args[0]);
        } else if (!args.empty()) {
            NoMethod(className, "<init>", args);
        }
        return intent;
    }
    if (className == kTool) {
        Expect(0, className, "<init>", args);
        return std::make_shared<DesktopObject>(kTool);
    }
    throw JavaError("java.lang.ClassNotFoundException: " + std::string(className));
}

JavaValue DesktopAndroidBridge::StaticField(std::string_view className, std::string_view field) {
    calls_.push_back(std::string(className) + "." + std::string(field));
    if (className == kPlayerClass && field == kCurrentActivityField) {
        // Made on the first read and kept, so that later reads return the same activity object.
        if (!activity_) {
            activity_ = std::make_shared<DesktopObject>(kActivity);
        }
        return activity_;
    }
    if (className == kIntent) {
        auto it = IntentStatics().find(field);
        if (it != IntentStatics().end()) {
            return it->second;
        }
    }
    // Reaching this point with one of the two known classes means that the class exists but the
    // field does not, which is a different error.
    if (className != kIntent && className != kPlayerClass) {
        throw JavaError("java.lang.ClassNotFoundException: " + std::string(className));
    }
    throw JavaError("java.lang.NoSuchFieldError: " + std::string(className) + "." +
                    std::string(field));
}

JavaValue DesktopAndroidBridge::InvokeStatic(std::string_view className, std::string_view method,
                                             std::vector<JavaValue> args) {
    Record(std::string(className) + "." + std::string(method), args);
    if (className == kUri && method == "parse") {
        Expect(1, className, method, args);
        auto uri = std::make_shared<DesktopObject>(kUri);
        uri->fields["text"] = AsString(args[0]);
        return JavaObject(uri);
    }
    if (className == kIntent && method == "createChooser") {
        Expect(2, className, method, args);
        auto chooser = std::make_shared<DesktopObject>(kIntent);
        // The wrapped intent goes into the extra from which StartActivity takes it out again. A
        // null intent is accepted here and fails only when the chooser is started.
        chooser->fields["Action"] = std::string("android.intent.action.CHOOSER");
        chooser->extras["android.intent.extra.INTENT"] = AsObject(args[0]);
        chooser->extras["android.intent.extra.TITLE"] = AsString(args[1]);
        return JavaObject(chooser);
    }
    if (className != kUri && className != kIntent) {
        throw JavaError("java.lang.ClassNotFoundException: " + std::string(className));
    }
    NoMethod(className, method, args);
}

JavaValue DesktopAndroidBridge::Invoke(const JavaObject& target, std::string_view method,
                                       std::vector<JavaValue> args) {
    // Comes before the recording, since the class name is needed for it; a call on null therefore
    // throws without leaving a record.
    DesktopObject& self = Of(target);
    const std::string& cls = self.className();
    Record("<" + cls + ">." + std::string(method), args);
    if (cls == kIntent) {
        // Setters hand the intent back, so that calls can be chained.
        if (method == "setAction" || method == "setType" || method == "setPackage") {
            Expect(1, cls, method, args);
            // Dropping the first three letters gives the field name: setType stores Type,
            // setPackage stores Package. StartActivity and Field depend on these spellings.
            self.fields[std::string(method.substr(3))] = AsString(args[0]);
            return target;
        }
        if (method == "setData") {
            Expect(1, cls, method, args);
            self.fields["Data"] = AsObject(args[0]);
            return target;
        }
        if (method == "setFlags" || method == "addFlags") {
            Expect(1, cls, method, args);
            std::int32_t flags = AsInt(args[0]);
            if (method == "addFlags") {
                JavaValue old = self.Field("Flags");
                // addFlags joins its bits to those already there, an unset field counting as 0: 1
                // followed by 0x10000000 gives 0x10000001. setFlags skips this and replaces the
                // old value.
                flags |= IsNull(old) ? 0 : AsInt(old);
            }
            self.fields["Flags"] = flags;
            return target;
        }
        if (method == "putExtra") {
            Expect(2, cls, method, args);
            // The value is stored as it came, whatever its type; a wrong one shows up only when
            // StartActivity reads it. Using the same name again replaces the earlier value.
            self.extras[AsString(args[0])] = args[1];
            return target;
        }
        if (method == "getAction") {
            return self.Field("Action");
        }
    } else if (cls == kUri && method == "toString") {
        return self.Field("text");
    } else if (cls == kActivity) {
        if (method == "getPackageManager") {
            Expect(0, cls, method, args);
            return JavaObject(std::make_shared<DesktopObject>(kPackageManager));
        }
        if (method == "startActivity") {
            Expect(1, cls, method, args);
            StartActivity(AsObject(args[0]));
            return {};
        }
    } else if (cls == kPackageManager && method == "getLaunchIntentForPackage") {
        Expect(1, cls, method, args);
        std::string package = AsString(args[0]);
        // Null is the answer for a package that is not installed, and callers have to test for it.
        if (!options_.installedPackages.contains(package)) {
            return {};
        }
        auto launch = std::make_shared<DesktopObject>(kIntent);
        // Carries a package but no action, so StartActivity refuses it until the caller sets one.
        launch->fields["Package"] = package;
        return JavaObject(launch);
    } else if (cls == kTool) {
        if (method == "showToast") {
            Expect(2, cls, method, args);
            // The result is dropped on purpose: the call checks that the first argument is an
            // object or null and throws for anything else.
            AsObject(args[0]);
            std::string text = AsString(args[1]);
            Debug::Log("toast: " + text);
            if (notices_) {
                notices_->Toast(text);
            }
            return {};
        }
        if (method == "setVibrator") {
            Expect(2, cls, method, args);
            AsObject(args[0]);
            // Must be an int; a long throws.
            int ms = AsInt(args[1]);
            if (notices_) {
                notices_->Vibrate(ms);
            }
            return {};
        }
        if (method == "gdpr") {
            Expect(2, cls, method, args);
            AsObject(args[0]);
            bool test = AsBool(args[1]);
            Debug::Log(std::string("consent: the advertising-consent flow ran") +
                       (test ? " in test mode" : "") + "; nothing to ask on the desktop");
            return {};
        }
    }
    // Also reached from inside the class branches above when none of their methods matched.
    NoMethod(cls, method, args);
}

// Dispatches on the action alone. An intent without one is treated as having an empty name and
// ends in the exception at the bottom.
void DesktopAndroidBridge::StartActivity(const JavaObject& intentObject) {
    DesktopObject& intent = Of(intentObject);
    JavaValue action = intent.Field("Action");
    std::string name = IsNull(action) ? "" : AsString(action);
    if (name == "android.intent.action.CHOOSER") {
        auto it = intent.extras.find("android.intent.extra.INTENT");
        if (it == intent.extras.end() || IsNull(it->second)) {
            throw JavaError(
                "android.content.ActivityNotFoundException: a chooser without an "
                "intent");
        }
        // A chooser has no screen of its own here, so the wrapped intent is started directly; if
        // that is a chooser too, it is unwrapped in the same way.
        StartActivity(AsObject(it->second));
        return;
    }
    if (name == "android.intent.action.SEND") {
        auto it = intent.extras.find("android.intent.extra.TEXT");
        // Without a text extra an empty string is copied; an extra that is null or not a string
        // throws. Other extras, such as the subject, are not used.
        std::string text = it == intent.extras.end() ? "" : AsString(it->second);
        // The notice depends on the copy having succeeded, so a failed one passes without a
        // message or an exception.
        if (clipboard_.SetText(text) && notices_) {
            notices_->Toast("Copied to the clipboard, to share");
        }
        return;
    }
    if (name == "android.intent.action.VIEW") {
        JavaValue package = intent.Field("Package");
        // A package restricts the view to that app, so it must be among the installed ones;
        // without a package this check is skipped. It comes before the data check, so a missing
        // app is reported first.
        if (!IsNull(package) && !options_.installedPackages.contains(AsString(package))) {
            throw JavaError("android.content.ActivityNotFoundException: " + AsString(package) +
                            " is not installed");
        }
        JavaValue data = intent.Field("Data");
        if (IsNull(data)) {
            throw JavaError("android.content.ActivityNotFoundException: a view without data");
        }
        // setData accepts any object, but only a Uri has "text"; another kind reads as null here
        // and makes AsString throw.
        std::string url = AsString(Of(AsObject(data)).Field("text"));
        opener_.Open(DesktopAddressOf(url, options_.storeDetailsAddress));
        return;
    }
    throw JavaError("android.content.ActivityNotFoundException: no activity for '" + name + "'");
}

}  // namespace engine::platform
