// The JNI backend in a real Java VM: the game's library is loaded by the Java test double of the
// bridge class (System.loadLibrary), so the VM finds JNI_OnLoad and the exported natives as the
// phone's shell does. Outgoing calls are checked by what the double wrote down, callbacks by what
// reaches the game's delegates.
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/NotificationCenter.h"
#include "platform/MXApplication.h"
#include "platform/MXBridge.h"
#include "platform/MXFacebook.h"
#include "platform/MXMessageDictionary.h"
#include "platform/MXWeixin.h"
#include "platform/jni/MXJniBridge.h"
#include "platform/jni/MXJniString.h"

namespace {

// The class name up to its last slash: "a/b/MXJni" gives "a/b". Names of other classes in the same
// package are built from it.
const std::string kPackage =
    MXJniBridge::defaultClassName().substr(0, MXJniBridge::defaultClassName().rfind('/'));

// A JNIEnv is valid only on its own thread, here the one that created the VM, so the helpers below
// must not be called from another thread.
JNIEnv* env = nullptr;
jclass bridgeClass = nullptr;

// Starts the VM once before the first test and leaves it running, since a process cannot create a
// second one after destroying the first.
class JavaVM : public ::testing::Environment {
public:
    void SetUp() override {
        std::string classPath = std::string("-Djava.class.path=") + VEXMOOR_JNI_CLASSES;
        std::string libraryPath = std::string("-Djava.library.path=") + VEXMOOR_JNI_LIBRARIES;
        // The two paths tell the VM where to find the test double and the native library. With
        // -Xrs the VM uses fewer operating system signals and leaves those to the test process.
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>(libraryPath.c_str()), nullptr},
                                  // Misuse of JNI (a call with an exception pending, a bad
                                  // reference) stops the VM instead of passing unnoticed.
                                  {const_cast<char*>("-Xcheck:jni"), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        // An option the VM does not know makes its creation fail instead of being skipped
        // silently.
        args.ignoreUnrecognized = JNI_FALSE;
        ::JavaVM* vm = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
        jclass local = env->FindClass(MXJniBridge::defaultClassName().c_str());
        ASSERT_NE(local, nullptr) << "the test double of the bridge class is missing";
        // A local reference is tied to its thread and frame; the global one stays valid for the
        // tests that follow.
        bridgeClass = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
    }
};

// Runs during static initialization, so the environment is registered before the tests start.
// GoogleTest takes ownership of the object, which is why it is not deleted here.
const auto* const registered = ::testing::AddGlobalTestEnvironment(new JavaVM);

jmethodID method(const char* name, const char* signature) {
    jmethodID id = env->GetStaticMethodID(bridgeClass, name, signature);
    EXPECT_NE(id, nullptr) << name;
    return id;
}

// The signature is a JNI type descriptor, such as "Z" for a boolean or "Ljava/lang/String;" for a
// string.
jfieldID field(const char* name, const char* signature) {
    return env->GetStaticFieldID(bridgeClass, name, signature);
}

// Hands over the lines the double has written down and empties its list, so a second call returns
// just what came in between. The lines are separated by newlines, with none at the end.
std::string takeCalls() {
    auto calls = static_cast<jstring>(
        env->CallStaticObjectMethod(bridgeClass, method("takeCalls", "()Ljava/lang/String;")));
    EXPECT_FALSE(env->ExceptionCheck());
    std::string text = MXJniString::fromJava(env, calls);
    env->DeleteLocalRef(calls);
    return text;
}

// A Java string made through the VM's own modified UTF-8 (ASCII only in these tests).
jstring java(const char* text) {
    return text ? env->NewStringUTF(text) : nullptr;
}

// Stands in for a game screen and turns a callback into one line of text. std::to_string prints
// six decimals, so an expiration of 1924992000.25 is recorded as "1924992000.250000".
class Screen : public MXFacebookDelegate, public MXWeixinDelegate {
public:
    void fbLoginDidFinish(const std::string& uid, const std::string& name, const std::string& picture,
                          const std::string& fourth, const std::string& token, double expiration) override {
        heard.push_back("login " + uid + "|" + name + "|" + picture + "|" + fourth + "|" + token + "|" +
                        std::to_string(expiration));
        // Noted for the login only, to tell whether the callback came on the test's thread or on
        // one of the shell's.
        threads.push_back(std::this_thread::get_id());
        // Starts the next request from inside the callback, and so on whatever thread delivered
        // it.
        if (friendsAfterLogin) MXFacebook::getFriends(this);
    }
    void fbLoginDidFailed(const std::string& error) override { heard.push_back("loginFailed " + error); }
    void fbGetFriendsDidFinish(const std::vector<MXFBFriend>& friends) override {
        std::string line = "friends " + std::to_string(friends.size());
        // Lists the first three friends, "+" for installed and "-" for not, and then the last uid,
        // so a list of thousands still gives a short line that shows its size, start and end.
        for (std::size_t i = 0; i < friends.size() && i < 3; ++i)
            line += " " + friends[i].uid + (friends[i].installed ? "+" : "-") + friends[i].devices;
        if (!friends.empty()) line += " last " + friends.back().uid;
        heard.push_back(line);
    }
    void fbGetFriendsDidFailed(const std::string& error) override {
        heard.push_back("friendsFailed " + error);
    }
    void fbSendRequstDidFinish(const std::string& text) override { heard.push_back("request " + text); }
    void fbSendRequstDidFailed(const std::string& error) override {
        heard.push_back("requestFailed " + error);
    }
    void shareAppLinkDidFinished(MXWXErrCode code, const std::string& message) override {
        heard.push_back("share " + std::to_string(code) + " " + message);
    }
    bool friendsAfterLogin = false;
    std::vector<std::string> heard;
    std::vector<std::thread::id> threads;
};

class JniTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(env, nullptr);
        // These fields are static in Java and keep what an earlier test put there, so they go back
        // to a known state each time.
        env->SetStaticBooleanField(bridgeClass, field("answer", "Z"), JNI_TRUE);
        env->SetStaticBooleanField(bridgeClass, field("throwing", "Z"), JNI_FALSE);
        jstring answer = java("answer");
        env->SetStaticObjectField(bridgeClass, field("text", "Ljava/lang/String;"), answer);
        env->DeleteLocalRef(answer);
        // Throws away whatever was recorded before this test.
        takeCalls();
        // The VM's checks (-Xcheck:jni) report misuse, such as local references piling up or
        // an exception left unchecked, on the standard output.
        ::testing::internal::CaptureStdout();
    }
    void TearDown() override {
        // Ends the capture started in SetUp; it has to run even if the test failed, or the next
        // capture could not start.
        const std::string vmOutput = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(vmOutput.find("WARNING"), std::string::npos) << vmOutput;
        EXPECT_FALSE(env->ExceptionCheck()) << "an exception was left pending";
        // Clears after the check has reported, so one failing test does not hand its exception on
        // to the next.
        env->ExceptionClear();
        // The delegates are Screen objects local to the test bodies and are gone by now, so their
        // registration must not last into the next test.
        MXFacebook::clearDelegate(MXFacebook::registeredDelegate());
        MXWeixin::clearDelegate(MXWeixin::registeredDelegate());
    }

    // The arguments after the signature pass through unchecked, so their C++ types must match it
    // exactly: a jint for "I", a double for "D", a jstring or nullptr for a string.
    void callStatic(const char* name, const char* signature, ...) {
        va_list args;
        va_start(args, signature);
        env->CallStaticVoidMethodV(bridgeClass, method(name, signature), args);
        va_end(args);
        // A failed assertion leaves this helper only; the calling test carries on and is marked as
        // failed.
        ASSERT_FALSE(env->ExceptionCheck());
    }
};

TEST_F(JniTest, LoadingTheLibraryInstallsTheJniBridge) {
    // The cast gives null if some other kind of bridge is installed, so it checks the type as well
    // as the presence.
    auto* bridge = dynamic_cast<MXJniBridge*>(MXBridge::current());
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->className(), kPackage + "/MXJni");
}

TEST_F(JniTest, EveryOutgoingMethodReachesJavaByNameSignatureAndArguments) {
    MXBridge* bridge = MXBridge::current();
    Screen screen;
    bridge->loginFB();
    bridge->getFriendsFB();
    EXPECT_TRUE(bridge->isSessionOpenFB());
    // The double writes the length after "#", which tells an empty string (#0) from null. The
    // emoji counts as one character: 3 + 1 + 1 + 1 + 5 + 1 + 1 + 1 + 4 = 18, so a broken
    // conversion would change the number as well as the text.
    bridge->sendRequestFB("", "b", "", "Ana 😀 needs a life", "");
    EXPECT_TRUE(bridge->isInstalledWX());
    EXPECT_TRUE(bridge->isTimeLineSupportedWX());
    std::string title = "Vexmoor", link = "https://vexmoor.example/download";
    // Null pointers must arrive as Java null and not as empty strings.
    bridge->shareAppLinkWX(&title, nullptr, &link, 1, nullptr);
    bridge->setLocalNotification(1, "", "Are you free now?", 604800);
    bridge->cancelLocalNotification(2);
    bridge->openURL("https://vexmoor.example");
    // The double gives the same text for these six, so this checks the returned value; the list of
    // calls below proves that six different methods were asked.
    for (const std::string& answer :
         {bridge->getAppVersion(), bridge->getDeviceID(), bridge->getDeviceName(), bridge->getDeviceMac(),
          bridge->getLanguageCode(), bridge->getCountryCode()}) {
        EXPECT_EQ(answer, "answer");
    }
    bridge->showExitConfirmDlg();
    std::string file = "/data/log.txt";
    // The Java method takes the file alone.
    bridge->shareByEmailWithFile(&file, "Vexmoor Suggestion");
    bridge->shareByEmailWithFile(nullptr, "");
    EXPECT_EQ(takeCalls(),
              "loginFB()\ngetFriendsFB()\nisSessionOpenFB()\n"
              "sendRequestFB(#0,b#1,#0,Ana 😀 needs a life#18,#0)\n"
              "isInstalledWX()\nisTimeLineSupportedWX()\n"
              "shareAppLinkWX(Vexmoor#7,<null>,https://vexmoor.example/download#32,1,<null>)\n"
              "setLocalNotification(1,#0,Are you free now?#17,604800)\ncancelLocalNotification(2)\n"
              "openURL(https://vexmoor.example#23)\n"
              "getAppVersion()\ngetDeviceID()\ngetDeviceName()\ngetDeviceMac()\ngetLanguageCode()\n"
              "getCountryCode()\nshowExitConfirmDlg()\nshareByEmailWithFile(/data/log.txt#13)\n"
              "shareByEmailWithFile(<null>)");
}

TEST_F(JniTest, TheGameWrappersGoThroughTheJniBridge) {
    // The 90.9 reaches Java as 90: the fraction is cut off, not rounded.
    MXApplication::setLocalNotification("Come back", 1, 90.9, 1);
    env->SetStaticBooleanField(bridgeClass, field("answer", "Z"), JNI_FALSE);
    EXPECT_FALSE(MXFacebook::isSessionOpen());
    // A null string from Java becomes an empty std::string.
    env->SetStaticObjectField(bridgeClass, field("text", "Ljava/lang/String;"), nullptr);
    EXPECT_EQ(MXApplication::getDeviceID(), "");
    EXPECT_EQ(takeCalls(), "setLocalNotification(1,#0,Come back#9,90)\nisSessionOpenFB()\ngetDeviceID()");
}

TEST_F(JniTest, AJavaExceptionIsClearedAndGivesTheDefault) {
    env->SetStaticBooleanField(bridgeClass, field("throwing", "Z"), JNI_TRUE);
    MXBridge* bridge = MXBridge::current();
    EXPECT_EQ(bridge->getDeviceID(), "");
    // The bridge must have cleared the exception itself. Left pending, it would make the next JNI
    // call a misuse that -Xcheck:jni reports.
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_FALSE(bridge->isInstalledWX());
    bridge->loginFB();
    bridge->setLocalNotification(1, "", "x", 1);
    EXPECT_FALSE(env->ExceptionCheck());
    env->SetStaticBooleanField(bridgeClass, field("throwing", "Z"), JNI_FALSE);
    // The double throws before it writes anything down, so its list stays empty.
    EXPECT_EQ(takeCalls(), "");
}

TEST_F(JniTest, AMissingClassOrMethodGivesTheDefault) {
    // A failed lookup of a class or method leaves a Java exception pending, so here too the bridge
    // has to clear it and return the default.
    for (const std::string& name : {kPackage + "/NoSuchBridge", kPackage + "/MXJniPartial"}) {
        SCOPED_TRACE(name);
        // A bridge of its own for this name; the installed one stays untouched.
        MXJniBridge bridge(name);
        EXPECT_EQ(bridge.getDeviceID(), "");
        EXPECT_FALSE(bridge.isSessionOpenFB());
        bridge.loginFB();
        std::string file = "f";
        bridge.shareByEmailWithFile(&file, "subject");
        EXPECT_FALSE(env->ExceptionCheck());
    }
    EXPECT_EQ(takeCalls(), "");
}

TEST_F(JniTest, AThreadWithoutAJavaEnvironmentCallsNothing) {
    // Both start with values that differ from the defaults, so the checks below prove that the
    // thread really stored an answer.
    std::string id = "unset";
    bool open = true;
    // A plain std::thread is not attached to the VM and so has no JNIEnv. The calls must return
    // defaults instead of using the environment of another thread.
    std::thread outsider([&] {
        MXFacebook::login(nullptr);
        id = MXApplication::getDeviceID();
        open = MXFacebook::isSessionOpen();
    });
    outsider.join();
    EXPECT_EQ(id, "");
    EXPECT_FALSE(open);
    EXPECT_EQ(takeCalls(), "");
}

TEST_F(JniTest, FacebookCallbacksReachTheRegisteredDelegate) {
    Screen screen;
    // Besides asking Java to log in, this registers the screen for the callbacks that follow.
    MXFacebook::login(&screen);
    callStatic(
        "nativeFbLoginDidFinish",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;D)V",
        java("100001"), java("Alice"), java("https://pic"), nullptr, java("tok"), 1924992000.25);
    callStatic("nativeFbLoginDidFailed", "(Ljava/lang/String;)V", java("cancelled"));
    callStatic("nativeFbGetFriendsDidFailed", "(Ljava/lang/String;)V", nullptr);
    callStatic("nativeFbSendRequstDidFinish", "(Ljava/lang/String;)V", java("[100002]"));
    callStatic("nativeFbSendRequstDidFailed", "(Ljava/lang/String;)V", java("closed"));
    // The null fourth text shows up as nothing between two bars, and the null error leaves
    // "friendsFailed " with an empty end.
    EXPECT_EQ(screen.heard, (std::vector<std::string>{"login 100001|Alice|https://pic||tok|1924992000.250000",
                                                      "loginFailed cancelled", "friendsFailed ",
                                                      "request [100002]", "requestFailed closed"}));
}

TEST_F(JniTest, WithoutADelegateFacebookCallbacksAreIgnored) {
    callStatic("nativeFbLoginDidFailed", "(Ljava/lang/String;)V", java("nobody listens"));
    // Another test shows that this list ends in fbGetFriendsDidFailed when a screen is registered;
    // here there is nobody to tell.
    callStatic("strangers", "()V");
    Screen screen;
    MXFacebook::login(&screen);
    // Once the delegate is withdrawn, a late answer from Java must not reach the screen, although
    // it still exists.
    MXFacebook::clearDelegate(&screen);
    callStatic("nativeFbSendRequstDidFinish", "(Ljava/lang/String;)V", java("[]"));
    EXPECT_TRUE(screen.heard.empty());
}

TEST_F(JniTest, FriendListsOfAnyLengthSkippingNullsAndMissingIds) {
    Screen screen;
    MXFacebook::getFriends(&screen);
    // Far more friends than a native frame has local references.
    callStatic("manyFriends", "(I)V", 5000);
    // An empty array and a null one both count as a successful answer with no friends.
    jobjectArray empty = env->NewObjectArray(0, env->FindClass("java/lang/Object"), nullptr);
    callStatic("nativeFbGetFriendsDidFinish", "([Ljava/lang/Object;)V", empty);
    callStatic("nativeFbGetFriendsDidFinish", "([Ljava/lang/Object;)V", nullptr);
    // An array whose elements are not friends has to end in the failure callback, not in a Java
    // exception.
    callStatic("strangers", "()V");
    ASSERT_EQ(screen.heard.size(), 4u);
    // 5000 friends and one without ids; the null element is skipped.
    EXPECT_EQ(screen.heard[0], "friends 5001 1+android 2-android 3+android last 5000");
    EXPECT_EQ(screen.heard[1], "friends 0");
    EXPECT_EQ(screen.heard[2], "friends 0");
    EXPECT_EQ(screen.heard[3].rfind("friendsFailed ", 0), 0u);
}

TEST_F(JniTest, AFriendWithoutIdsKeepsItsPlace) {
    Screen screen;
    MXFacebook::getFriends(&screen);
    callStatic("manyFriends", "(I)V", 2);
    // The friend without ids prints as a lone "-": uid and devices are empty and it is not
    // installed. The null element takes no place, so 4 elements give 3 friends.
    ASSERT_EQ(screen.heard.size(), 1u);
    // [friend 1, null, friend without ids, friend 2]
    EXPECT_EQ(screen.heard[0], "friends 3 1+android - 2-android last 2");
}

TEST_F(JniTest, TextsOutsideTheBasicPlaneArriveAsRealUtf8) {
    Screen screen;
    MXFacebook::login(&screen);
    callStatic("loginWithUnusualName", "()V");
    ASSERT_EQ(screen.heard.size(), 1u);
    // The emoji must come as one four-byte sequence; modified UTF-8 would give two surrogates of
    // three bytes each. Half a surrogate pair has no UTF-8 form and is replaced by U+FFFD, the
    // bytes EF BF BD.
    EXPECT_EQ(screen.heard[0], "login 1|Ana \xF0\x9F\x98\x80|||bad \xEF\xBF\xBD half|0.000000");
}

TEST_F(JniTest, AnswersFromAShellThreadCanStartTheNextRequest) {
    Screen screen;
    screen.friendsAfterLogin = true;
    MXFacebook::login(&screen);
    // Drops the line that login() has just recorded, so the last check sees only the call made
    // from the callback.
    takeCalls();
    jstring uid = java("7"), name = java("Bo");
    callStatic("loginFinishedOnShellThread", "(Ljava/lang/String;Ljava/lang/String;)V", uid, name);
    ASSERT_EQ(screen.threads.size(), 1u);
    // The callback runs directly on the thread Java used and is not moved to the test's thread, so
    // delegates have to cope with that.
    EXPECT_NE(screen.threads[0], std::this_thread::get_id());
    // The friends request went out from the shell's thread, which has an environment.
    EXPECT_EQ(takeCalls(), "getFriendsFB()");
}

TEST_F(JniTest, WeChatResultsReachOnlyAWaitingAppLinkShare) {
    Screen screen;
    // Comes before any share, so it must leave no trace in the final list.
    callStatic("nativeWeixinShareAppLinkDidFinished", "(ILjava/lang/String;)V", 0, java("nobody waits"));
    MXWeixin::shareAppLink(&screen, nullptr, nullptr, nullptr, MXWXSceneTimeline, nullptr);
    callStatic("nativeWeixinShareAppLinkDidFinished", "(ILjava/lang/String;)V", -2, nullptr);
    // A second result for the same share is still delivered: the first one does not end the
    // waiting. The codes pass through unchanged, and a null message becomes empty text.
    callStatic("nativeWeixinShareAppLinkDidFinished", "(ILjava/lang/String;)V", -3, java("failed"));
    EXPECT_EQ(screen.heard, (std::vector<std::string>{"share -2 ", "share -3 failed"}));
}

TEST_F(JniTest, PushMessagesTokensAndRequestData) {
    std::vector<engine::ValueMap> messages;
    std::vector<std::string> requests;
    auto* center = engine::NotificationCenter::getInstance();
    // The fixture's address serves as the key under which both observers are removed again at the
    // end.
    center->addObserver(
        this, [&](engine::Ref* o) { messages.push_back(static_cast<MXMessageDictionary*>(o)->values()); },
        MXApplication::NOTIFICATION);
    center->addObserver(
        this, [&](engine::Ref*) { requests.push_back("request"); }, MXFacebook::NOTIFICATION_REQUEST);
    // Static because the handler below captures nothing and so cannot reach a local variable.
    static std::vector<std::string> tokens;
    tokens.clear();
    MXApplication::setTokenHandler([](const std::string& token) { tokens.push_back(token); });

    // A message without a key is still delivered, and its map then holds the content alone.
    callStatic("nativeDidReceiveRemoteNotification", "(Ljava/lang/String;Ljava/lang/String;)V",
               java("A life"), nullptr);
    callStatic("nativeDidReceiveRemoteNotification", "(Ljava/lang/String;Ljava/lang/String;)V", java("Hi"),
               java("k"));
    // Without content there is no message, even though a key is given; likewise a null token and
    // null request data below are dropped.
    callStatic("nativeDidReceiveRemoteNotification", "(Ljava/lang/String;Ljava/lang/String;)V", nullptr,
               java("k"));
    callStatic("nativeDidRegisterForRemoteNotificationsWithDeviceToken", "(Ljava/lang/String;)V",
               java("tok-1"));
    callStatic("nativeDidRegisterForRemoteNotificationsWithDeviceToken", "(Ljava/lang/String;)V", nullptr);
    callStatic("nativeDidReceiveFacebookRequestData", "(Ljava/lang/String;)V", java("data"));
    callStatic("nativeDidReceiveFacebookRequestData", "(Ljava/lang/String;)V", nullptr);
    // The observers hold references to local vectors, so they must go before the test returns.
    // This stands ahead of the assertions because a failed ASSERT leaves the function early.
    center->removeAllObservers(this);
    MXApplication::setTokenHandler(nullptr);

    // Three notifications were sent, but the one without content does not count.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].size(), 1u);
    EXPECT_EQ(messages[0].at(MXApplication::NOTIFICATION_CONTENT).asString(), "A life");
    EXPECT_EQ(messages[1].at(MXApplication::NOTIFICATION_KEY).asString(), "k");
    EXPECT_EQ(tokens, (std::vector<std::string>{"tok-1"}));
    EXPECT_EQ(requests.size(), 1u);
}

}  // namespace
