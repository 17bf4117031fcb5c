#pragma once

#include <map>
#include <set>
#include <string>

// A services table for the CT-e component's tests, given to it through Arquivos.IniServicos. Every CT-e key of
// the sections CTe_SP_H, CTe_MG_H, CTe_SVC-RS_H, CTe_SVC-SP_H and CTe_AN_H points at its own address,
// UrlBase + "/" + section + "/" + service, so that a test sees which section answered. The CT-e OS and GTV-e
// sections of the same places send every lookup there ("Usar="). Keys are named "section/service" (service
// without version) in the options.
struct TOpcoesServicosCTe {
    std::set<std::string> Omitidas;              // keys left out
    std::map<std::string, std::string> Valores;  // keys given another value
};

std::string UrlServicoCTeTeste(const std::string& UrlBase, const std::string& Secao, const std::string& Servico);
std::string TextoServicosCTeTeste(const std::string& UrlBase, const TOpcoesServicosCTe& Opcoes = {});
// Writes the table as "ServicosCTe.ini" into Pasta and returns the file's full name.
std::string GravarServicosCTeTeste(const std::string& Pasta, const std::string& UrlBase,
                                   const TOpcoesServicosCTe& Opcoes = {});
