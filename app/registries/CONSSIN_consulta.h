#pragma once

#include <functional>
#include <string>

#include "app/registries/RegistroContribuinte.h"
#include "fiscal/dfe/pcnRetConsCad.h"
#include "platform/rtl/TextUtil.h"

// The taxpayer-registry web service as the lookup window asks it: one state, one CPF or CNPJ, the first taxpayer
// record of the reply.

struct TRespostaCadastro {
    bool Encontrado = false;  // the service answered with a taxpayer
    std::string RetornoWS;    // the reply as received
    std::string xMotivo;
    TInfCadCollectionItem Registro;  // the reply's first record when Encontrado
};

// The query of the registry of UF about Documento (as CNPJCPFLimpo cleans it), made on the GUI thread, where it takes
// what it needs of the session (the settings' certificate); the call it returns runs on a worker thread, touching no
// widget or dataset, and raises a failure of the call (transport, certificate, unknown service).
using TChamadaCadastro = std::function<TRespostaCadastro()>;
using TConsultaCadastro = std::function<TChamadaCadastro(const std::string& UF, const std::string& Documento)>;

// Whether the reply record holds a taxpayer: the reader leaves one empty record when the reply has none.
bool RegistroPreenchido(const TInfCadCollectionItem& Registro);

// The query through a component's registry service (ConsultaCadastro of the CT-e or NF-e component): UF in
// capitals; more than 11 characters are a CNPJ, any other a CPF.
template <typename TServico>
TRespostaCadastro ConsultarCadastro(TServico& Servico, const std::string& UF, const std::string& Documento) {
    Servico.SetUF(UpperCase(UF));
    Documento.size() > 11 ? Servico.SetCNPJ(Documento) : Servico.SetCPF(Documento);
    TRespostaCadastro resposta;
    const bool executou = Servico.Executar();
    resposta.RetornoWS = Servico.RetornoWS;
    resposta.xMotivo = Servico.xMotivo();
    const auto& registros = Servico.RetConsCad().InfCad;
    if (executou && registros.Count() > 0 && RegistroPreenchido(registros[0])) {
        resposta.Encontrado = true;
        resposta.Registro = registros[0];
    }
    return resposta;
}

// The working record a reply's taxpayer record makes, from nothing: the document is the CNPJ, or the CPF when
// the record has no CNPJ; texts trimmed; Bairro is xBairro and xCpl; the codes and the zip code in decimal, the
// zip code with its eight digits.
TRegistroContribuinte ContribuinteDaResposta(const TInfCadCollectionItem& Registro);
