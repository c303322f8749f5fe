// One proxy object type serves both test engines: it forwards each call to the wrapped
// object, names the call as a line of text and lets a hook see it before and after.
#include "support/proxy_engine.h"

#include "core/ascii.h"

#include <vector>

namespace automation {

namespace {
// What tells the two engines apart. For a write or a method call, an exception from `before` keeps
// the call from reaching the inner engine. `after` runs only when the call has succeeded.
class Hook {
public:
    virtual ~Hook() = default;
    // `line` names the call; `result` is set for property reads.
    virtual void before(const std::string& line, std::string_view member) = 0;
    virtual void after(const std::string& line, const Variant* result) = 0;
};

// A proxy hands its own hook to the proxies it makes for results, so a whole tree of objects
// reports to one hook.
class ProxyObject final : public Object {
public:
    ProxyObject(ObjectPtr inner, std::string path, std::shared_ptr<Hook> hook)
        : inner_(std::move(inner)), path_(std::move(path)), hook_(std::move(hook)) {}

    std::string_view typeName() const override { return inner_->typeName(); }
    const Object* wrapped() const override { return inner_->wrapped(); }
    const std::string& path() const { return path_; }

    Variant invoke(CallKind kind, Member member, std::span<const Variant> args,
                   const Variant& value) override {
        std::vector<Variant> innerArgs;
        innerArgs.reserve(args.size());
        const std::string name(member.name);
        // On a worksheet, whose path is empty, `Range` with "C4" becomes `Range("C4")`. The object
        // it returns takes that text as its path, so a later write reads
        // `Range("C4").HorizontalAlignment := 3`.
        std::string call = path_.empty() ? name : path_ + "." + name;
        if (!args.empty() || kind == CallKind::Method) {
            call += "(";
            for (std::size_t i = 0; i < args.size(); ++i) {
                if (i) call += ", ";
                if (args[i].isObject()) {
                    // A proxy passed as an argument is named by its path and unwrapped, so the
                    // inner engine gets back the object it made itself.
                    auto* p = dynamic_cast<ProxyObject*>(args[i].toObject().get());
                    call += p ? p->path_ : "<object>";
                    innerArgs.push_back(p ? Variant(p->inner_) : args[i]);
                } else {
                    call += args[i].literal();
                    innerArgs.push_back(args[i]);
                }
            }
            call += ")";
        }

        // Only the result shows whether a read is navigation, so the inner read comes first and
        // the hook second. A refused read has therefore already run; the caller just never gets
        // its value.
        if (kind == CallKind::Get) {
            // A read is only a line when it does not just lead to another object.
            Variant result = inner_->invoke(kind, member, innerArgs, value);
            if (result.isObject()) return wrap(result, call);
            hook_->before(call, member.name);
            hook_->after(call, &result);
            return result;
        }
        const std::string line = kind == CallKind::Put ? call + " := " + value.literal() : call;
        // Before the inner call, so that a refused write or method changes nothing.
        hook_->before(line, member.name);
        Variant result = inner_->invoke(kind, member, innerArgs, value);
        hook_->after(line, nullptr);
        return result.isObject() ? wrap(result, call) : result;
    }

    // The three main objects get a fixed path however they were reached, which keeps lines short
    // and comparable. Other objects keep the call that led to them.
    Variant wrap(const Variant& result, const std::string& call) const {
        ObjectPtr obj = result.toObject();
        const std::string_view type = obj->typeName();
        std::string path = call;
        if (type == "Application")
            path = "Excel";
        else if (type == "Workbook")
            path = "WorkBook";
        else if (type == "Worksheet")
            path.clear();
        return ObjectPtr(std::make_shared<ProxyObject>(std::move(obj), std::move(path), hook_));
    }

private:
    ObjectPtr inner_;
    std::string path_;
    std::shared_ptr<Hook> hook_;
};

class RecordingHook final : public Hook {
public:
    explicit RecordingHook(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    void before(const std::string&, std::string_view) override {}
    // Logging here rather than in `before` means a call that threw leaves no line.
    void after(const std::string& line, const Variant* result) override {
        log_->lines.push_back(result ? line + " -> " + result->literal() : line);
    }

private:
    std::shared_ptr<CallLog> log_;
};

// Navigation never reaches a hook, so it is neither counted nor refused, even when its member is
// the one named in the plan.
class FaultHook final : public Hook {
public:
    explicit FaultHook(FaultPlan plan) : plan_(std::move(plan)) {}
    void before(const std::string& line, std::string_view member) override {
        ++count_;
        // The count starts at 1, so a `refuseCall` of 0 matches nothing. With 3, calls 1 and 2
        // pass, the third throws and the fourth passes again.
        if (count_ == plan_.refuseCall ||
            (!plan_.refuseMember.empty() &&
             core::equalsIgnoringAsciiCase(member, plan_.refuseMember)))
            throw Error("呼び出し「" + line + "」が拒否されました (injected fault at call " +
                        std::to_string(count_) + ")");
    }
    void after(const std::string&, const Variant*) override {}

private:
    FaultPlan plan_;
    int count_ = 0;
};

// The hook is created once per factory, not per application: a second object from the same factory
// continues the same log or count.
EngineFactory proxyEngine(EngineFactory inner, std::shared_ptr<Hook> hook) {
    return [inner = std::move(inner), hook = std::move(hook)] {
        return ObjectPtr(std::make_shared<ProxyObject>(inner(), "Excel", hook));
    };
}
}  // namespace

EngineFactory recordingEngine(EngineFactory inner, std::shared_ptr<CallLog> log) {
    return proxyEngine(std::move(inner), std::make_shared<RecordingHook>(std::move(log)));
}

EngineFactory faultInjectingEngine(EngineFactory inner, FaultPlan plan) {
    // Read before `plan` is moved into the hook.
    const bool refuseCreation = plan.refuseCreation;
    EngineFactory proxied =
        proxyEngine(std::move(inner), std::make_shared<FaultHook>(std::move(plan)));
    if (!refuseCreation) return proxied;
    return []() -> ObjectPtr {
        throw Error(
            "オートメーション オブジェクトを作成できません (injected fault: creation refused)");
    };
}

}  // namespace automation
