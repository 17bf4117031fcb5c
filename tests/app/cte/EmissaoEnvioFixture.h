#pragma once

#include <memory>
#include <string>
#include <vector>

#include "EditorCteFixture.h"

class QPlainTextEdit;
class TFakeAuthority;
class TPeerSmtp;
class TComServicoGravador;
struct TCommitPerdido;

// The text of the first <Tag> of an XML text; empty when there is none.
std::string TextoDaTagXml(const std::string& Xml, const std::string& Tag);

// The company "…_e" with the issuer's data of a valid CT-e, its own address and one insurer address (email2);
// CONFIGcte.ini mails the insurers and the client; nota.ini's nature fits the CT-e. The program is linked to its
// windows as main() does it, and prints through a recording service.
class EmissaoEnvio : public EditorCte {
protected:
    static constexpr const char* CnpjEmpresa = "12345678000195";
    static constexpr const char* CidadeLonga = "Sao Joao da Boa Vista";
    static constexpr const char* DestinatarioLongo = "Distribuidora Mineira de Calçados Ação S/A";

    EmissaoEnvio();
    ~EmissaoEnvio() override;

    // "&Incluir CTE", the NF-e line loaded through "Carregar Xmls", the client's address typed in "Email Cliente",
    // "&Gravar". The NF-e's number goes into its key, so that each record of a test carries another document. Its
    // parties have names as long as the layout lets them be (a city of 21 characters, a recipient of 42). Notas NF-e
    // of the numbers from NumeroNFe on make as many lines.
    void RegistroPeloEditor(int NumeroNFe = 123, int Notas = 1,
                            const std::string& EmailCliente = "cliente@cliente.test");
    // The same without "&Gravar": what was loaded and typed still pending in the window.
    void NovoPeloEditor(int NumeroNFe = 123, int Notas = 1, const std::string& EmailCliente = "cliente@cliente.test");
    // "..." beside "Transporte" (the carriers list must be registered), and the only carrier it lists clicked.
    void EscolherTransportadora();
    // The settings tab pointed at the fake authority (certificate Pfx, empty for none) and the SMTP peer, in
    // homologation.
    void Configurar(const TFakeAuthority& Autoridade, const TPeerSmtp& Smtp, const std::string& Pfx);
    // The test certificates are made for today: the clock stays fixed, at the present second.
    void RelogioNoPresente();
    // "GERAR CTE", the window's loop running until the tasks are over.
    void Emitir();

    std::string PastaCTe();
    // The key of the current record's CT-e as the normal emission form makes it, and its processed file.
    std::string ChaveDoRegistro();
    std::string ArquivoProcessado();

    // "GERAR CTE" with the COMMIT of the record's post lost as Falha says: the clerk is told that the CT-e was
    // authorized and that the record was not written.
    void EmitirSemGravar(const TCommitPerdido& Falha);
    std::vector<std::string> LinhasMemo(QPlainTextEdit* Memo);
    bool MemoTem(QPlainTextEdit* Memo, const std::string& Linha);
    // The requests of the authority whose body holds <Raiz and, when given, Chave.
    int Pedidos(const TFakeAuthority& Autoridade, const std::string& Raiz, const std::string& Chave = "");

    std::unique_ptr<TComServicoGravador> impressao_;
    std::string numero_, horaPresente_;
};
