/*
 * Translates bank names to codes and back over one map keyed by name; a code is therefore found by
 * walking the entries.
 */
#include "shell/signup/BankMap.h"

#include "foundation/TextCut.h"

void BankMap::Fill(const std::vector<Networking::BankItem>& banks)
{
    // Cleared first, so no bank of an earlier reply survives a refill.
    codes_.clear();
    for (const Networking::BankItem& bank : banks) {
        codes_[bank.bankName] = bank.bankCode;
    }
}

std::optional<std::wstring> BankMap::CodeOf(const std::wstring& name) const
{
    const auto found = pando::Utility::FindShown(codes_, name);
    if (found == codes_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::wstring> BankMap::NameOf(const std::wstring& code) const
{
    for (const auto& [name, bankCode] : codes_) {
        if (bankCode == code) {
            return name;
        }
    }
    return std::nullopt;
}
