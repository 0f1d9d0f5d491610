// While a probe is alive, the test program's own calls of the value
// functions that copy, convert or compare a VARIANT (VariantCopy,
// VariantChangeType, VarCmp) go through stand-ins that
// note the longest text (BSTR) one call was handed, and then call the real
// function. The program's import slots of those functions are swapped, so
// the calls made inside the system's own libraries are not seen.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <algorithm>
#include <cstddef>

class VariantTextProbe {
public:
    VariantTextProbe() { Swap(true); }
    ~VariantTextProbe() { Swap(false); }
    VariantTextProbe(const VariantTextProbe&) = delete;
    VariantTextProbe& operator=(const VariantTextProbe&) = delete;

    // The longest text one call was handed since the probe was made or reset.
    std::size_t Longest() const { return State().longest; }
    // The calls seen since then.
    int Calls() const { return State().calls; }
    void Reset() { State() = Counts{}; }
    // Every function was found among the program's imports.
    bool AllSwapped() const { return swapped_ == kFunctionCount; }

private:
    struct Counts {
        std::size_t longest = 0;
        int calls = 0;
    };
    using CopyFunction = HRESULT(WINAPI*)(VARIANTARG*, const VARIANTARG*);
    using ChangeFunction = HRESULT(WINAPI*)(VARIANTARG*, const VARIANTARG*, USHORT, VARTYPE);
    using CompareFunction = HRESULT(WINAPI*)(LPVARIANT, LPVARIANT, LCID, ULONG);
    static constexpr int kFunctionCount = 3;

    static Counts& State()
    {
        static Counts counts;
        return counts;
    }
    static void* Real(const char* name)
    {
        return reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"oleaut32.dll"), name));
    }
    static void Note(const VARIANT* value)
    {
        ++State().calls;
        if (value != nullptr && value->vt == VT_BSTR && value->bstrVal != nullptr) {
            State().longest = std::max<std::size_t>(State().longest, ::SysStringLen(value->bstrVal));
        }
    }

    static HRESULT WINAPI Copy(VARIANTARG* to, const VARIANTARG* from)
    {
        Note(from);
        return reinterpret_cast<CopyFunction>(Real("VariantCopy"))(to, from);
    }
    static HRESULT WINAPI Change(VARIANTARG* to, const VARIANTARG* from, USHORT flags, VARTYPE type)
    {
        Note(from);
        return reinterpret_cast<ChangeFunction>(Real("VariantChangeType"))(to, from, flags, type);
    }
    static HRESULT WINAPI Compare(LPVARIANT left, LPVARIANT right, LCID locale, ULONG flags)
    {
        Note(left);
        Note(right);
        return reinterpret_cast<CompareFunction>(Real("VarCmp"))(left, right, locale, flags);
    }

    // Points the program's import slots of the three functions at the
    // stand-ins (or back at the real functions).
    void Swap(bool toStandIns)
    {
        const struct {
            const char* name;
            void* standIn;
        } functions[kFunctionCount] = {{"VariantCopy", reinterpret_cast<void*>(&Copy)},
                                       {"VariantChangeType", reinterpret_cast<void*>(&Change)},
                                       {"VarCmp", reinterpret_cast<void*>(&Compare)}};
        swapped_ = 0;
        for (const auto& function : functions) {
            void* real = Real(function.name);
            const bool found = toStandIns ? Replace(real, function.standIn) : Replace(function.standIn, real);
            swapped_ += found ? 1 : 0;
        }
        Reset();
    }

    static bool Replace(void* from, void* to)
    {
        auto* base = reinterpret_cast<BYTE*>(::GetModuleHandleW(nullptr));
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        bool found = false;
        for (auto* module = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
             imports.VirtualAddress != 0 && module->Name != 0; ++module) {
            for (auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk); slot->u1.Function != 0;
                 ++slot) {
                void** address = reinterpret_cast<void**>(&slot->u1.Function);
                if (*address != from) {
                    continue;
                }
                DWORD protection = 0;
                ::VirtualProtect(address, sizeof(void*), PAGE_READWRITE, &protection);
                *address = to;
                ::VirtualProtect(address, sizeof(void*), protection, &protection);
                found = true;
            }
        }
        return found;
    }

    int swapped_ = 0;
};
