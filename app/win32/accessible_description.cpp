#include "app/win32/accessible_description.h"

// After windows.h, which they need.
#include <ole2.h>
#include <oleacc.h>

#include <atomic>
#include <utility>

#include "platform/win32/system_function.h"

namespace lintwick::app {

namespace {

constexpr UINT_PTR kSubclassId = 1;

// The system's accessible object of a control with the description answered from here; all
// else is the system object's. Windows keeps descriptions given through its annotation service
// as well, but Wine does not, and a control that answers WM_GETOBJECT itself is read the same
// way by both.
class DescribedAccessible final : public IAccessible {
 public:
  // Takes over the reference to `standard`.
  DescribedAccessible(IAccessible* standard, std::wstring description)
      : standard_(standard), description_(std::move(description)) {}
  DescribedAccessible(const DescribedAccessible&) = delete;
  DescribedAccessible& operator=(const DescribedAccessible&) = delete;

  // IUnknown. What the system object offers beyond these describes children and services that
  // a push button has none of; a reader finds the control's window through the parent.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid != __uuidof(IUnknown) && iid != __uuidof(IDispatch) && iid != __uuidof(IAccessible)) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // IAccessible: the description of the control itself from here.
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) {
      return standard_->get_accDescription(child, description);
    }
    if (description == nullptr) return E_POINTER;
    static const auto allocate =
        platform::SystemFunction<decltype(::SysAllocString)>(L"oleaut32.dll", "SysAllocString");
    *description = allocate != nullptr ? allocate(description_.c_str()) : nullptr;
    return *description != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  // IDispatch and the rest of IAccessible: the system object's.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return standard_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return standard_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return standard_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                   UINT* argument_error) override {
    return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, argument_error);
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return standard_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return standard_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    return standard_->get_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return standard_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return standard_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return standard_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return standard_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return standard_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    return standard_->get_accFocus(focus);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    return standard_->get_accSelection(selection);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return standard_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    return standard_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
    return standard_->accHitTest(left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return standard_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return standard_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return standard_->put_accValue(child, value);
  }

 private:
  ~DescribedAccessible() { standard_->Release(); }

  std::atomic<ULONG> references_{1};
  IAccessible* standard_;
  std::wstring description_;
};

// What a described control keeps.
struct Described {
  std::wstring description;
  // COM, which hands the object to a reader in another process, taken on for the window's thread
  // by the control's first answer, and given back when the control goes.
  bool com_started = false;
};

// The answer to WM_GETOBJECT for the control's client object: the described object, made for
// this request and handed over as the system hands over its own; 0 or less when it cannot be
// made, and the system's object answers then. oleacc.dll is loaded by the first reader that asks.
LRESULT DescribedObject(HWND control, WPARAM wparam, Described& described) {
  static const auto start_com =
      platform::SystemFunction<decltype(::CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
  static const auto create_standard =
      platform::SystemFunction<decltype(::CreateStdAccessibleObject)>(L"oleacc.dll",
                                                                      "CreateStdAccessibleObject");
  static const auto to_result =
      platform::SystemFunction<decltype(::LresultFromObject)>(L"oleacc.dll", "LresultFromObject");
  if (!described.com_started && start_com != nullptr) {
    described.com_started = SUCCEEDED(start_com(nullptr, COINIT_APARTMENTTHREADED));
  }
  if (create_standard == nullptr || to_result == nullptr) return 0;
  IAccessible* standard = nullptr;
  if (FAILED(create_standard(control, static_cast<LONG>(OBJID_CLIENT), __uuidof(IAccessible),
                             reinterpret_cast<void**>(&standard)))) {
    return 0;
  }
  auto* object = new DescribedAccessible(standard, described.description);
  // The result holds a reference of its own until the reader takes the object.
  const LRESULT result = to_result(__uuidof(IAccessible), wparam, object);
  object->Release();
  return result;
}

LRESULT CALLBACK DescribedControlProc(HWND control, UINT message, WPARAM wparam, LPARAM lparam,
                                      UINT_PTR, DWORD_PTR data) {
  auto* described = reinterpret_cast<Described*>(data);
  switch (message) {
    case WM_GETOBJECT:
      // The object's id is a 32-bit value, sign-extended or not in the 64-bit parameter.
      if (static_cast<DWORD>(lparam) == static_cast<DWORD>(OBJID_CLIENT)) {
        const LRESULT object = DescribedObject(control, wparam, *described);
        if (object > 0) return object;
      }
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(control, DescribedControlProc, kSubclassId);
      if (described->com_started) {
        static const auto end_com =
            platform::SystemFunction<decltype(::CoUninitialize)>(L"ole32.dll", "CoUninitialize");
        if (end_com != nullptr) end_com();
      }
      delete described;
      break;
    default:
      break;
  }
  return DefSubclassProc(control, message, wparam, lparam);
}

}  // namespace

void SetAccessibleDescription(HWND control, std::wstring description) {
  auto* described = new Described{std::move(description)};
  if (!SetWindowSubclass(control, DescribedControlProc, kSubclassId,
                         reinterpret_cast<DWORD_PTR>(described))) {
    delete described;
  }
}

}  // namespace lintwick::app
