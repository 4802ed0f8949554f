/*
 * Turns the server's JSON text into typed advert records, and rejects the whole text when one
 * known key holds a value of the wrong type. Parse checks size, syntax and top-level shape, then
 * starts a Reader on the root object and hands it to Visit. A Visit overload pairs the key names
 * of one record with its fields, and the Reader picks the conversion from the field's type; for an
 * optional record it opens a second Reader and calls Visit again. The first mismatch is remembered
 * with its key path, reading runs on, and Parse looks at the error once at the end.
 */
#include "publisher/mini/AdvertParams.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace VexorSDK {

namespace {
using Json = nlohmann::json;

// A configuration is a few kilobytes; anything far larger is not one.
constexpr size_t kMaxConfigurationBytes = 1 << 20;

// Reads the values of one JSON object into fields. Fields are taken by non-const reference, so a
// field has to be exactly a bool, an int, a std::string or an optional record; a double, for
// example, does not compile until it gets an overload of its own.
class Reader {
public:
    // The object is held by reference, so the parsed document must outlive the Reader. The path is
    // that of the object itself: empty for the root, "/adSwitch" for that nested record.
    Reader(const Json& object, std::string path) : _object(object), _path(std::move(path)) {}

    bool ok() const { return _error.empty(); }
    const std::string& error() const { return _error; }

    // A missing or null key leaves the field at its default. Only JSON true and false are
    // accepted; 1 or "true" is an error.
    void operator()(const char* key, bool& value) {
        if (const Json* v = Find(key)) {
            if (v->is_boolean()) value = v->get<bool>();
            else Fail(key, "a boolean");
        }
    }
    void operator()(const char* key, int& value) {
        if (const Json* v = Find(key)) {
            // The parser stores non-negative integers as unsigned and negative ones as signed, so
            // each kind gets its own range check before the narrowing cast: 2147483647 passes,
            // 2147483648 fails. A number written as 3.0 is stored as a float and matches neither
            // branch.
            if (v->is_number_unsigned() && v->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max()))
                value = static_cast<int>(v->get<uint64_t>());
            else if (v->is_number_integer() && !v->is_number_unsigned() &&
                     v->get<int64_t>() >= std::numeric_limits<int>::min() &&
                     v->get<int64_t>() <= std::numeric_limits<int>::max())
                value = static_cast<int>(v->get<int64_t>());
            else Fail(key, "an integer within 32 bits");
        }
    }
    void operator()(const char* key, std::string& value) {
        if (const Json* v = Find(key)) {
            if (v->is_string()) value = v->get<std::string>();
            else Fail(key, "a string");
        }
    }
    // An empty object gives a present record full of defaults, while a missing or null key gives
    // no record. Visit is declared further down and is found at instantiation by
    // argument-dependent lookup, which works because Reader sits in the same unnamed namespace.
    template <class Record>
    void operator()(const char* key, std::optional<Record>& value) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_object()) {
            Fail(key, "an object");
            return;
        }
        // Filled aside and moved in only on success, so a record with a bad value is not exposed
        // half read.
        Record record;
        Reader nested(*v, _path + "/" + key);
        Visit(nested, record);
        if (!nested.ok()) {
            // The nested error already starts with the full path, so it is copied unchanged, and
            // only if no earlier error is held.
            if (ok()) _error = nested.error();
            return;
        }
        value = std::move(record);
    }

private:
    // Folds missing and null into one answer for the overloads above. The pointer refers into the
    // document; nothing is copied.
    const Json* Find(const char* key) const {
        auto it = _object.find(key);
        if (it == _object.end() || it->is_null()) return nullptr;
        return &*it;
    }
    // Keeps the first error and drops later ones. A number under the id of adSwitch gives
    // "/adSwitch/id: expected a string".
    void Fail(const char* key, const char* expected) {
        if (ok()) _error = _path + "/" + key + ": expected " + expected;
    }

    const Json& _object;
    std::string _path;
    std::string _error;
};

// The key text must match the JSON spelling exactly, and a field without a line here keeps its
// default whatever the server sends. The id lists are stored as whole strings; splitting at ";" is
// left to the user of the record.
template <class V>
void Visit(V& v, AdvertIdMini& r) {
    v("channelId", r.channelId);
    v("enableSwitch", r.enableSwitch);
    v("bannerAdvertId", r.bannerAdvertId);
    v("intersAdvertId", r.intersAdvertId);
    v("incentiveVideoAdvertId", r.incentiveVideoAdvertId);
    v("nativeBannerAdvertId", r.nativeBannerAdvertId);
    v("nativeIntersAdvertId", r.nativeIntersAdvertId);
    v("nativeBigPictureAdvertId", r.nativeBigPictureAdvertId);
    v("floatIconAdvertId", r.floatIconAdvertId);
}

// R can be any record that has these four fields under these names. A record lacking one, such as
// AdInoutControlEntity with no id, lists its keys itself.
template <class V, class R>
void VisitHeader(V& v, R& r) {
    v("id", r.id);
    v("channelId", r.channelId);
    v("configType", r.configType);
    v("configTypeValue", r.configTypeValue);
}

template <class V>
void Visit(V& v, AdIntersControl& r) {
    VisitHeader(v, r);
    v("startNum", r.startNum);
    v("intervalNum", r.intervalNum);
    v("intervalTime", r.intervalTime);
}

template <class V>
void Visit(V& v, AdInoutControlEntity& r) {
    v("channelId", r.channelId);
    v("enableSwitch", r.enableSwitch);
    v("popupType", r.popupType);
    v("intervalNum", r.intervalNum);
    v("intervalTime", r.intervalTime);
    v("intersRatio", r.intersRatio);
    v("nativeIntersRatio", r.nativeIntersRatio);
    v("nativeSplashRatio", r.nativeSplashRatio);
    v("splashAdvertRatio", r.splashAdvertRatio);
}

template <class V>
void Visit(V& v, AdDynamicNativeInters& r) {
    VisitHeader(v, r);
    v("nativePasterSwitch", r.nativePasterSwitch);
    v("nativePasterMostNumber", r.nativePasterMostNumber);
    v("nativePasterBigPicStyle", r.nativePasterBigPicStyle);
    v("nativeIntersSwitch", r.nativeIntersSwitch);
    v("nativeIntersStartNumber", r.nativeIntersStartNumber);
    v("nativeIntersIntervalTime", r.nativeIntersIntervalTime);
    v("nativeIntersMaxNumber", r.nativeIntersMaxNumber);
    v("nativePasterMaskSwitch", r.nativePasterMaskSwitch);
    v("nativePasterHeightRatio", r.nativePasterHeightRatio);
    v("nativePasterStartNumber", r.nativePasterStartNumber);
    v("nativePasterIntervalTime", r.nativePasterIntervalTime);
    v("nativeIntersRandomStyleSwitch", r.nativeIntersRandomStyleSwitch);
    v("nativeIntersIntervalNumber", r.nativeIntersIntervalNumber);
    v("nativePasterIntervalNumber", r.nativePasterIntervalNumber);
    v("nativeLucencySwitch", r.nativeLucencySwitch);
    v("nativeLucencyMaskSwitch", r.nativeLucencyMaskSwitch);
    v("nativeLucencyStartNumber", r.nativeLucencyStartNumber);
    v("nativeLucencyMaxNumber", r.nativeLucencyMaxNumber);
    v("nativeLucencyIntervalTime", r.nativeLucencyIntervalTime);
    v("nativeLucencyIntervalNumber", r.nativeLucencyIntervalNumber);
    v("nativeLucencyHeightRatio", r.nativeLucencyHeightRatio);
    v("nativeSplashSwitch", r.nativeSplashSwitch);
    v("nativeSplashStartNumber", r.nativeSplashStartNumber);
    v("nativeSplashMaxNumber", r.nativeSplashMaxNumber);
    v("nativeSplashIntervalTime", r.nativeSplashIntervalTime);
    v("nativeSplashIntervalNumber", r.nativeSplashIntervalNumber);
}

template <class V>
void Visit(V& v, AdCombineControl& r) {
    VisitHeader(v, r);
    v("enableSwitch", r.enableSwitch);
    // Ratios are whole numbers: a value such as 0.5 fails the entire configuration, not just this
    // record.
    v("intersRatio", r.intersRatio);
    v("nativeIntersRatio", r.nativeIntersRatio);
    v("intersVideoRatio", r.intersVideoRatio);
    v("splashAdvertRatio", r.splashAdvertRatio);
    v("incentiveVideoRatio", r.incentiveVideoRatio);
}

template <class V>
void Visit(V& v, AdCombineDelayed& r) {
    VisitHeader(v, r);
    v("delayedSwitch", r.delayedSwitch);
    v("ejectionTime", r.ejectionTime);
    v("ejectionInterval", r.ejectionInterval);
    v("ejectionEndTime", r.ejectionEndTime);
}

template <class V>
void Visit(V& v, AdVirtualKeyControl& r) {
    v("virtualKeySwitch", r.virtualKeySwitch);
    // Read as a boolean, unlike the integer returnProbability of AdReturnKeyControl, so a number
    // under this key is an error.
    v("virtualProbability", r.virtualProbability);
}

template <class V>
void Visit(V& v, AdSwitch& r) {
    VisitHeader(v, r);
    v("bannerSwitch", r.bannerSwitch);
    v("intersSwitch", r.intersSwitch);
    v("splashSwitch", r.splashSwitch);
    v("videoSwitch", r.videoSwitch);
    v("nativeBannerSwitch", r.nativeBannerSwitch);
    v("nativeIntersSwitch", r.nativeIntersSwitch);
    v("nativeBigSwitch", r.nativeBigSwitch);
    v("intersVideoSwitch", r.intersVideoSwitch);
    v("floatSwitch", r.floatSwitch);
    v("disableRealnameSwitch", r.disableRealnameSwitch);
    v("jumpRealnameSwitch", r.jumpRealnameSwitch);
    v("rebootSkipLoginSwitch", r.rebootSkipLoginSwitch);
    v("nativeLucencyAdvertSwitch", r.nativeLucencyAdvertSwitch);
    v("nativeSplashSwitch", r.nativeSplashSwitch);
    v("customSwitch", r.customSwitch);
}

template <class V>
void Visit(V& v, AdBannerControl& r) {
    VisitHeader(v, r);
    v("refreshRate", r.refreshRate);
    v("loadIntervalTime", r.loadIntervalTime);
    v("priority", r.priority);
    v("maxCloseNum", r.maxCloseNum);
}

template <class V>
void Visit(V& v, AdIncentiveVideoControl& r) {
    VisitHeader(v, r);
    v("enableSwitch", r.enableSwitch);
    v("startNum", r.startNum);
    v("intervalTime", r.intervalTime);
    v("limitNum", r.limitNum);
}

template <class V>
void Visit(V& v, AdReturnKeyControl& r) {
    v("returnKeySwitch", r.returnKeySwitch);
    v("returnProbability", r.returnProbability);
    v("popupType", r.popupType);
}

// The nested controls are optional, so their absence survives parsing. advertSwitch and ip are
// plain fields: for them a missing key cannot be told from an explicit default.
template <class V>
void Visit(V& v, AdvertParams& r) {
    v("adIntersControl", r.adIntersControl);
    v("adInoutControlEntity", r.adInoutControlEntity);
    v("advertSwitch", r.advertSwitch);
    v("adDynamicNativeInters", r.adDynamicNativeInters);
    v("adCombineControl", r.adCombineControl);
    v("adCombineDelayed", r.adCombineDelayed);
    v("adVirtualKeyControl", r.adVirtualKeyControl);
    v("adSwitch", r.adSwitch);
    v("ip", r.ip);
    v("adBannerControl", r.adBannerControl);
    v("adIncentiveVideoControl", r.adIncentiveVideoControl);
    v("adReturnKeyControl", r.adReturnKeyControl);
    v("advertIdMini", r.advertIdMini);
}
}  // namespace

std::optional<AdvertParams> AdvertParams::Parse(const std::string& json, std::string* error) {
    // Writes the reason only when the caller passed a string; on success that string keeps its
    // previous content.
    auto fail = [&](std::string why) -> std::optional<AdvertParams> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Tested ahead of parsing, so no tree is built for an oversized text. The limit is 1048576
    // bytes, and a text of exactly that size passes.
    if (json.size() > kMaxConfigurationBytes) return fail("the configuration is larger than 1 MiB");
    // The false argument turns parser exceptions off: bad syntax, empty text included, yields a
    // discarded value, which is tested before the object check so that the two failures get
    // different messages.
    Json value = Json::parse(json, nullptr, false);
    if (value.is_discarded()) return fail("the configuration is not JSON");
    if (!value.is_object()) return fail("the configuration is not a JSON object");
    AdvertParams params;
    Reader reader(value, "");
    Visit(reader, params);
    if (!reader.ok()) return fail(reader.error());
    return params;
}

}  // namespace VexorSDK
