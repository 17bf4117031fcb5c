#pragma once

// A local SMTP peer the NF-e component mails through, and the files of the one message it received.

#include <map>
#include <string>
#include <vector>

#include "SmtpPeerFixture.h"
#include "fiscal/dfe/ROZuMail.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "platform/rtl/Codificacao.h"

namespace nfe_teste {

// The files of the one message the peer received, by name.
inline std::map<std::string, std::string> AnexosRecebidos(const TPeerSmtp& Peer) {
    const auto sessoes = Peer.Sessoes(1);
    std::map<std::string, std::string> anexos;
    if (sessoes.size() != 1) return anexos;
    const nlohmann::json m = EstruturaMime(sessoes[0]["messages"][0]["data"]);
    for (const nlohmann::json& p : m["parts"])
        if (p["filename"].is_string()) anexos[p["filename"]] = DecodificarBase64(p["payload"]);
    return anexos;
}

struct Correio {
    TPeerSmtp peer{std::vector<std::string>{"--auth", "none"}};
    TROZuMail mail;

    explicit Correio(nfe::TROZuNFe& Componente) {
        mail.SetHost("127.0.0.1");
        mail.SetPort(peer.Porta());
        mail.TimeOut = 5000;
        mail.From = "fiscal@empresa.test";
        Componente.SetMAIL(&mail);
    }
};

}  // namespace nfe_teste
