#pragma once

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SmtpPeerFixture.h"
#include "fiscal/dfe/ROZuMail.h"
#include "platform/rtl/Codificacao.h"

// A local SMTP peer and a mail component that sends through it as "fiscal@empresa.test"; given a document
// component, the mail component is handed to it.
struct TCorreioLocal {
    TPeerSmtp peer;
    TROZuMail mail;

    explicit TCorreioLocal(const std::vector<std::string>& Opcoes = {"--auth", "none"}) : peer(Opcoes) {
        mail.SetHost("127.0.0.1");
        mail.SetPort(peer.Porta());
        mail.TimeOut = 5000;
        mail.From = "fiscal@empresa.test";
    }
    template <class Componente>
    explicit TCorreioLocal(Componente& Documentos) : TCorreioLocal() {
        Documentos.SetMAIL(&mail);
    }
};

// The files of the one message the peer received, by name (decoded); the test fails unless exactly one
// session carried exactly one message.
inline std::map<std::string, std::string> AnexosRecebidos(const TPeerSmtp& Peer) {
    const std::vector<nlohmann::json> sessoes = Peer.Sessoes(1);
    std::map<std::string, std::string> anexos;
    if (sessoes.size() != 1 || sessoes[0]["messages"].size() != 1) {
        ADD_FAILURE() << "one session with one message expected; sessions: " << sessoes.size();
        return anexos;
    }
    const nlohmann::json m = EstruturaMime(sessoes[0]["messages"][0]["data"]);
    for (const nlohmann::json& p : m["parts"])
        if (p["filename"].is_string()) anexos[p["filename"]] = DecodificarBase64(p["payload"]);
    return anexos;
}
