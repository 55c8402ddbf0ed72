/*
 * Reads the members of one JSON object by name and type, gathering faults instead of stopping at
 * the first, so one pass can report several. Each typed reader looks its member up through
 * present, which also notes the name as known. An absent member gives the fallback, or a fault
 * when there is none; a bad value gives a fault and no result, even with a fallback. Call finish
 * last, because it reports the names that no reader asked for.
 */
#include "game/levels/field_reader.h"

#include <cstdio>
#include <limits>

#include "engine/base/utf8.h"

namespace game {
namespace {

std::string typeName(const nlohmann::json& value) {
    if (value.is_boolean()) return "true or false";
    if (value.is_number()) return "a number";
    if (value.is_string()) return "text";
    if (value.is_array()) return "a list";
    if (value.is_object()) return "an object";
    return "null";
}

// Up to ten significant digits without trailing zeros: 20.0 shows as 20 and 0.5 as 0.5.
std::string shown(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

}  // namespace

// Two words a and b come out as "a", "b"; an empty list gives empty text.
std::string listOf(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words) out += (out.empty() ? "" : ", ") + ("\"" + word + "\"");
    return out;
}

FieldReader::FieldReader(const nlohmann::json& object, int level, std::string prefix, LevelFaults& faults)
    : object_(object), level_(level), prefix_(std::move(prefix)), faults_(faults) {}

void FieldReader::fault(const std::string& name, std::string what) {
    // The prefix puts a nested member's path before its name, so the fault tells where it lies.
    faults_.push_back({level_, prefix_ + name, std::move(what)});
}

void FieldReader::missing(const std::string& name) { fault(name, "is missing"); }

const nlohmann::json* FieldReader::present(const std::string& name) {
    // Noted even when the member is absent or of the wrong type, so finish does not report it a
    // second time as unknown.
    known_.insert(name);
    auto it = object_.find(name);
    return it == object_.end() ? nullptr : &*it;
}

const nlohmann::json* FieldReader::member(const std::string& name) { return present(name); }

std::optional<double> FieldReader::number(const std::string& name, double lowest, double highest,
                                          std::optional<double> fallback) {
    const nlohmann::json* value = present(name);
    if (!value) {
        // The fallback is returned as given, without a range check. A member that is present but
        // null is not absent and fails the type test below.
        if (!fallback) missing(name);
        return fallback;
    }
    if (!value->is_number()) {
        fault(name, "must be a number, not " + typeName(*value));
        return std::nullopt;
    }
    const double n = value->get<double>();
    // Written as a negated test so that NaN, for which both comparisons are false, is refused too.
    if (!(n >= lowest && n <= highest)) {
        fault(name, "must be from " + shown(lowest) + " to " + shown(highest) + ", not " + shown(n));
        return std::nullopt;
    }
    return n;
}

std::optional<long long> FieldReader::whole(const std::string& name, long long lowest, long long highest,
                                            std::optional<long long> fallback) {
    const nlohmann::json* value = present(name);
    if (!value) {
        if (!fallback) missing(name);
        return fallback;
    }
    if (value->is_number_integer()) {
        // A whole number beyond what a long long holds is out of every range here.
        if (value->is_number_unsigned() &&
            value->get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
            // Converted to long long, such a value could turn negative and be reported wrongly, so
            // the message leaves it out.
            fault(name, "must be from " + std::to_string(lowest) + " to " + std::to_string(highest));
            return std::nullopt;
        }
        const long long n = value->get<long long>();
        if (n < lowest || n > highest) {
            fault(name, "must be from " + std::to_string(lowest) + " to " + std::to_string(highest) + ", not " +
                            std::to_string(n));
            return std::nullopt;
        }
        return n;
    }
    // JSON written as 3.0 is stored as floating point and lands here too, although the message
    // then shows it as 3.
    fault(name, "must be a whole number, not " + (value->is_number() ? shown(value->get<double>()) : typeName(*value)));
    return std::nullopt;
}

std::optional<bool> FieldReader::flag(const std::string& name, std::optional<bool> fallback) {
    const nlohmann::json* value = present(name);
    if (!value) {
        if (!fallback) missing(name);
        return fallback;
    }
    if (!value->is_boolean()) {
        fault(name, "must be true or false, not " + typeName(*value));
        return std::nullopt;
    }
    return value->get<bool>();
}

std::optional<std::string> FieldReader::text(const std::string& name, std::size_t longest,
                                             std::optional<std::string> fallback, bool mayBeEmpty) {
    const nlohmann::json* value = present(name);
    if (!value) {
        if (!fallback) missing(name);
        return fallback;
    }
    if (!value->is_string()) {
        fault(name, "must be text, not " + typeName(*value));
        return std::nullopt;
    }
    const std::string& s = value->get_ref<const std::string&>();
    if (s.empty() && !mayBeEmpty) {
        fault(name, "must not be empty");
        return std::nullopt;
    }
    // Counts bytes, not characters: an accented letter in UTF-8 takes two or more.
    if (s.size() > longest) {
        fault(name, "must be at most " + std::to_string(longest) + " bytes long");
        return std::nullopt;
    }
    if (engine::hasControlCharacter(s)) {
        fault(name, "must not hold control characters");
        return std::nullopt;
    }
    return s;
}

std::optional<std::string> FieldReader::word(const std::string& name, const std::vector<std::string>& words,
                                             std::optional<std::string> fallback) {
    const nlohmann::json* value = present(name);
    if (!value) {
        if (!fallback) missing(name);
        return fallback;
    }
    if (value->is_string()) {
        for (const std::string& w : words) {
            if (w == value->get_ref<const std::string&>()) return w;
        }
    }
    // Text outside the list and values that are not text share this message; the comparison is
    // exact, including case.
    fault(name, "must be one of " + listOf(words));
    return std::nullopt;
}

void FieldReader::finish() {
    // Only an object's iterator has keys; calling key() on a list's would throw.
    if (!object_.is_object()) return;
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        if (!known_.count(it.key())) fault(it.key(), "is no field of this format");
    }
}

}  // namespace game
