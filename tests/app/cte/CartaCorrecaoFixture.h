#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeAuthority.h"
#include "ImportacaoCTeFixture.h"
#include "print/FerramentasPdf.h"

class Tfrmcorrecao;

// The main window on the record 8 of the company "EMPRESA", whose key (Chave) is the one of a processed CT-e in the
// company's CT-e folder, "<key>-cte.xml": number 8, homologation, signed with the test certificate for the
// company's CNPJ. The record has one invoice line, the correction text TextoCorrecao and no OP2. The CT-e
// component signs with the test certificate, sends to the fake authority (trusting the test CA), checks against
// the official schemas, prints through a recording print service and writes real PDFs. The clock is the system's:
// the authority's service checks the test certificate's dates against it.
class CartaCorrecaoTeste : public ImportacaoCTeTeste {
protected:
    static constexpr const char* TextoCorrecao = "Correção do peso Ação";
    static constexpr const char* TituloEscolha = "Selecione o CTe a ser Corrigido por CC-e";
    static constexpr const char* Aceita = "REGISTRADO E VINCULADO CONFIRMADO";

    CartaCorrecaoTeste();
    ~CartaCorrecaoTeste() override;

    const std::string& Chave() const { return chave_; }
    // <installation>/EMPRESA/ + the sub-folder.
    std::string PastaEmpresa(const std::string& Sub) const;
    // The processed CT-e's file.
    std::string ArquivoCTe() const;

    // Presses "CARTA COR." and waits for the showing's query; the window it opened, null when it closed.
    Tfrmcorrecao* Abrir();
    // Waits for the window's task and its end on the GUI thread (nothing for a null window).
    static void Aguardar(Tfrmcorrecao* Janela);
    // Windows closed are deleted.
    static void Recolher();

    // The four input boxes of a send, answered with the values given; the group, field and value boxes proposed
    // with the values given before them.
    void EsperarCorrecao(const std::string& GrupoAntes, const std::string& Grupo, const std::string& CampoAntes,
                         const std::string& Campo, const std::string& ValorAntes, const std::string& Valor,
                         const std::string& Item);
    // The answer of the event service: the built-in one with these fields.
    void RespostaEvento(const nlohmann::json& Campos);

    // The eventoCTe requests and the consSitCTe requests the authority received, in order.
    std::vector<std::string> EventosRecebidos() const;
    std::vector<std::string> ConsultasRecebidas() const;
    // The text of one element of a request ("" when absent).
    static std::string Elemento(const std::string& Xml, const std::string& Nome);

    // The stored OP2 of the record 8 ("(null)" for NULL), read on the test's own connection.
    std::string Op2Gravado();

    TFakeAuthority autoridade_;
    std::string chave_;
    TComServicoGravador impressao_;
};
