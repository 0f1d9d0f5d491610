// BankMap: bank name to bank code, from the bank-list reply. A name that
// comes twice keeps the code of its later entry.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "networking/BankItem.h"

class BankMap {
public:
    // Replaces the map with the banks of a reply.
    void Fill(const std::vector<Networking::BankItem>& banks);
    void Clear() { codes_.clear(); }

    // The code of a name as the bank box shows it (a long one cut).
    std::optional<std::wstring> CodeOf(const std::wstring& name) const;
    // The first name, in name order, whose code is `code`.
    std::optional<std::wstring> NameOf(const std::wstring& code) const;
    const std::map<std::wstring, std::wstring>& Codes() const { return codes_; }

private:
    std::map<std::wstring, std::wstring> codes_;
};
