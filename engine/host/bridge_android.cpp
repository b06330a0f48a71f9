// The Android bridge: calls `void method(Object[] args)` on the current activity through JNI,
// and takes the activity's callbacks into the host inbox. Built only for Android.
#ifdef __ANDROID__

#include <SDL.h>
#include <SDL_system.h>
#include <jni.h>

#include <cstdint>
#include <string>

#include "engine/core/log.hpp"
#include "engine/host/bridge.hpp"
#include "engine/host/host_inbox.hpp"

namespace engine {
namespace {

// JNI descriptor of a method that takes one Object[] and returns void. Every host method has this
// shape, so the lookup needs only the name, whatever the arguments are.
constexpr const char* call_signature = "([Ljava/lang/Object;)V";
// The activity declares `native void nativeHostMessage(String object, String method, String arg)`.
constexpr const char* callback_name = "nativeHostMessage";
constexpr const char* callback_signature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// Java strings are UTF-16; the game's are UTF-8. Bad input becomes U+FFFD.
std::u16string to_utf16(const std::string& s) {
    std::u16string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::uint32_t cp = 0xFFFD;
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as a stray continuation byte.
        std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (len == 1) {
            cp = c;
        } else if (len && i + len <= s.size()) {
            // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for
            // three and 0x07 for four.
            std::uint32_t v = c & (0x7Fu >> len);
            bool ok = true;
            for (std::size_t k = 1; k < len && ok; ++k) {
                const auto cc = static_cast<unsigned char>(s[i + k]);
                ok = (cc & 0xC0) == 0x80;
                v = (v << 6) | (cc & 0x3Fu);
            }
            static constexpr std::uint32_t min_for_len[] = {0, 0, 0x80, 0x800, 0x10000};
            // Rejects overlong forms (C0 80 would decode to 0, below the minimum 0x80), surrogates
            // and values past U+10FFFF. A failure consumes one byte only, so decoding resumes at
            // the next: E2 82 41 gives U+FFFD, U+FFFD, then "A".
            if (ok && v >= min_for_len[len] && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) cp = v;
            else len = 1;
        } else {
            len = 1;
        }
        i += len;
        if (cp >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose top ten bits give D83D
            // and low ten bits DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string to_utf8(JNIEnv* env, jstring js) {
    std::string out;
    // A null Java string reads as empty, so a caller that must tell null from empty has to test
    // before calling.
    if (!js) return out;
    const jsize n = env->GetStringLength(js);
    const jchar* chars = env->GetStringChars(js, nullptr);
    if (!chars) return out;
    for (jsize i = 0; i < n; ++i) {
        std::uint32_t cp = chars[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
            // The inverse of the split in `to_utf16`: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. A surrogate without its partner becomes U+FFFD below.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (chars[i + 1] - 0xDC00u);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    // Pairs with `GetStringChars`; the loop has no early exit, so the characters are released on
    // every path that obtained them.
    env->ReleaseStringChars(js, chars);
    return out;
}

// Clears a pending Java exception; true if there was one.
bool cleared(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

// Turns one argument into a Java object and returns a local reference the caller must drop. On
// failure it returns null and leaves the Java exception pending for the caller to clear.
jobject box(JNIEnv* env, const host_value& v) {
    struct visitor {
        JNIEnv* env;
        // Calls the wrapper class's static `valueOf`. Passing the argument as a `jvalue` lets one
        // function serve int, float and boolean; `sig` must agree with the union member that was
        // filled in.
        jobject boxed(const char* cls, const char* sig, jvalue arg) const {
            jclass c = env->FindClass(cls);
            if (!c) return nullptr;
            jmethodID value_of = env->GetStaticMethodID(c, "valueOf", sig);
            jobject out = value_of ? env->CallStaticObjectMethodA(c, value_of, &arg) : nullptr;
            env->DeleteLocalRef(c);
            return out;
        }
        jobject operator()(int i) const {
            jvalue a{};
            a.i = i;
            return boxed("java/lang/Integer", "(I)Ljava/lang/Integer;", a);
        }
        jobject operator()(float f) const {
            jvalue a{};
            a.f = f;
            return boxed("java/lang/Float", "(F)Ljava/lang/Float;", a);
        }
        jobject operator()(bool b) const {
            jvalue a{};
            a.z = b ? JNI_TRUE : JNI_FALSE;
            return boxed("java/lang/Boolean", "(Z)Ljava/lang/Boolean;", a);
        }
        jobject operator()(const std::string& s) const {
            const std::u16string u = to_utf16(s);
            // `NewString` takes UTF-16 units with a length, so embedded zeros survive.
            // `NewStringUTF` would expect JNI's modified UTF-8, which encodes zero and characters
            // above U+FFFF differently.
            return env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
        }
    };
    return std::visit(visitor{env}, v);
}

// Runs on whatever thread the activity calls from; SDL_Log is safe there, engine::log is not.
void JNICALL host_message_callback(JNIEnv* env, jobject, jstring object, jstring method, jstring argument) {
    host_message m{to_utf8(env, object), to_utf8(env, method), std::nullopt};
    // A null argument stays `nullopt`, distinct from an empty string.
    if (argument) m.argument = to_utf8(env, argument);
    // `m` is passed as a copy, so its names are still there for the message when the post is
    // refused.
    if (!post_to_host_inbox(m))
        SDL_Log("host message %s for %s dropped: no scene is running", m.method.c_str(), m.object.c_str());
}

class android_bridge final : public host_bridge {
public:
    android_bridge() { register_callback(); }

    void call(std::string_view method, std::vector<host_value> args) override {
        auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
        // Nonzero means no frame was pushed, so this path clears the exception but must not pop.
        // The capacity covers one reference per argument plus a few for the activity, classes and
        // array.
        if (!env || env->PushLocalFrame(static_cast<jint>(args.size()) + 8) != 0) {
            if (env) cleared(env);
            log::warn("host call ", format_host_call(method, args), " failed: no JNI environment");
            return;
        }
        // Every local reference below, the activity's included, goes with the frame.
        const std::string name(method);
        auto* activity = static_cast<jobject>(SDL_AndroidGetActivity());
        jclass cls = activity ? env->GetObjectClass(activity) : nullptr;
        // Looked up on the activity's runtime class, so methods of a subclass are found. `name` is
        // a copy because a `string_view` need not end in a zero, which JNI requires.
        jmethodID id = cls ? env->GetMethodID(cls, name.c_str(), call_signature) : nullptr;
        if (!id) {
            // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed
            // until it is cleared.
            cleared(env);
            log::warn("host call ", format_host_call(method, args), ": the activity has no method ", name,
                      "(Object[])");
            env->PopLocalFrame(nullptr);
            return;
        }
        jclass object_class = env->FindClass("java/lang/Object");
        jobjectArray array =
            object_class ? env->NewObjectArray(static_cast<jsize>(args.size()), object_class, nullptr) : nullptr;
        bool ok = array != nullptr;
        for (std::size_t i = 0; ok && i < args.size(); ++i) {
            jobject boxed = box(env, args[i]);
            ok = boxed && !env->ExceptionCheck();
            if (ok) env->SetObjectArrayElement(array, static_cast<jsize>(i), boxed);
            // Once stored, the array keeps the object alive, so the local reference can go at
            // once. The loop stops at the first argument that fails to box.
            if (boxed) env->DeleteLocalRef(boxed);
        }
        if (ok) env->CallVoidMethod(activity, id, array);
        // `cleared` stands first so that it runs even when `ok` is already false; otherwise the
        // short circuit would leave an exception pending. It covers both a failed preparation and
        // an exception thrown by the host method.
        if (cleared(env) || !ok) log::warn("host call ", format_host_call(method, args), " failed in the host");
        env->PopLocalFrame(nullptr);
    }

private:
    // Binds the native method the activity declares to `host_message_callback`. Failure affects
    // incoming messages only: `call` does not depend on this registration.
    static void register_callback() {
        auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
        if (!env || env->PushLocalFrame(4) != 0) return;
        auto* activity = static_cast<jobject>(SDL_AndroidGetActivity());
        jclass cls = activity ? env->GetObjectClass(activity) : nullptr;
        JNINativeMethod m{const_cast<char*>(callback_name), const_cast<char*>(callback_signature),
                          reinterpret_cast<void*>(&host_message_callback)};
        // `RegisterNatives` fails with a pending exception if the class lacks a native method of
        // this exact name and signature.
        if (!cls || env->RegisterNatives(cls, &m, 1) != 0) {
            cleared(env);
            log::warn("host: the activity declares no ", callback_name, "; host messages cannot arrive");
        }
        env->PopLocalFrame(nullptr);
    }
};

}  // namespace

std::unique_ptr<host_bridge> make_android_bridge() { return std::make_unique<android_bridge>(); }

}  // namespace engine

#endif  // __ANDROID__
