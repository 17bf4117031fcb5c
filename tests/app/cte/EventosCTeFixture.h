#pragma once

#include <functional>
#include <string>
#include <vector>

#include "FakeAuthority.h"
#include "ImportacaoCTeFixture.h"
#include "db/RetransmissorBanco.h"
#include "print/FerramentasPdf.h"

class QPushButton;

// The main window on its company database (RegistroCTe) with its CT-e component sending to the fake authority in
// homologation (its production addresses known too) with the A1 test certificate, validating against the official CT-e
// package, and its printing component writing into the company's CT-e folder through a recording print service.
class EventosCTeTeste : public ImportacaoCTeTeste {
protected:
    static constexpr const char* Justificativa = "Erro de digitação Ação";

    EventosCTeTeste();

    // A main window set up as the fixture's: another station's (OutraEstacao) sends as this one does.
    void ConfigurarJanela(Tfrmnota& Janela);

    // The fixed clock stands at today's date, 14:05:09: the test certificate is valid only around the day it was
    // made, and the sends check its dates against the clock.
    const TDateTime Agora;
    std::string DataDeHoje() const;  // the short date, as the prompts and the log show it

    // The CT-e nCT, authorized in homologation, as "<key>-cte.xml" in the company's CT-e folder, and its record with
    // that key and protocol, Colunas over them, and one invoice line; tblnota stands on it. Returns the key.
    std::string NovoCTeEmitido(int nCT, const TColunas& Colunas = {});
    // A CT-e file of another number with the same issuer, in homologation, not recorded; its key goes to Chave.
    std::string OutroCTe(int nCT, std::string& Chave);

    // The database link failing once the authority answered, new logins refused Recusa seconds: the COMMIT run with
    // its reply lost, the COMMIT never delivered, and that one again with the answer kept on disk lost as well before
    // the next click (RespostaPerdida).
    struct TFalhaAposResposta {
        std::string Descricao;
        TFalhaEnlace Falha;
        bool RespostaPerdida = false;
    };
    static std::vector<TFalhaAposResposta> FalhasAposResposta(int Recusa);

    // Kept files named for an event of a key that are no answer of the authority to it, made from Registrado, the
    // processed event registered for the key ChaveRegistrada: that file itself (another key's), and its registration
    // turned into the key's under another sequence. Texto gives the file for the key.
    struct TArquivoAlheio {
        const char* Caso;
        std::function<std::string(const std::string& Chave)> Texto;
    };
    static std::vector<TArquivoAlheio> ArquivosAlheios(const std::string& Registrado,
                                                       const std::string& ChaveRegistrada);

    // The settings tab of Janela switched to Ambiente and saved, which applies it to the component's requests.
    static void AbaEm(Tfrmnota& Janela, TpcnTipoAmbiente Ambiente);
    // Where the CT-e of SP the fixture issues go in Ambiente, as the clerk reads it: "a SEFAZ de SP, em produção".
    static std::string DestinoSP(TpcnTipoAmbiente Ambiente);
    // The question of "CANCELAR CTE" without a file, naming where the event goes.
    static std::string CancelamentoSemArquivo(const std::string& Numero, const std::string& Chave,
                                              const std::string& Protocolo, TpcnTipoAmbiente Ambiente);

    // Clicks the button and waits for its send, when it starts one, to end.
    void Clicar(QPushButton* Botao);
    // The event requests the authority received, in order.
    std::vector<TFakeAuthority::Requisicao> Eventos() const;
    // The content of the first Tag in Xml; empty when it is absent.
    static std::string Campo(const std::string& Xml, const std::string& Tag);
    // The print requests of the printing component, by kind ("visualizar", "imprimir").
    int Impressoes(const std::string& Tipo);

    RelogioFixo relogioDeHoje_;
    TFakeAuthority autoridade_;
    TComServicoGravador impressao_;
};
