#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The services tables of the components' tests, given to a component through Arquivos.IniServicos. Every key of
// the listed sections points at its own address, UrlBase + "/" + section + "/" + service, so that a test sees
// which section answered; redirection sections send every lookup elsewhere ("Usar="). Keys are named
// "section/service" (service without version) in the options.
struct TOpcoesServicosTeste {
    std::set<std::string> Omitidas;  // keys left out
    // Keys given another value; "section/service_version" names one version alone and goes first.
    std::map<std::string, std::string> Valores;
};

// A service and the versions it is listed at ("" for a key without version).
struct TChaveServicoTeste {
    std::string Servico;
    std::vector<std::string> Versoes;
};

std::string UrlServicoTeste(const std::string& UrlBase, const std::string& Secao, const std::string& Servico);
// The sections with their keys, then the redirections (section, target), as INI text with CR LF.
std::string TextoServicosTeste(const std::string& UrlBase, const std::vector<std::string>& Secoes,
                               const std::vector<TChaveServicoTeste>& Chaves,
                               const std::vector<std::pair<std::string, std::string>>& Redirecoes,
                               const TOpcoesServicosTeste& Opcoes);
// Writes Texto as Nome into Pasta and returns the file's full name.
std::string GravarServicosTeste(const std::string& Pasta, const std::string& Nome, const std::string& Texto);
