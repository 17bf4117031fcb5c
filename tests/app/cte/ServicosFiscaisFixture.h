#pragma once

#include <functional>
#include <string>
#include <vector>

#include "FakeAuthority.h"
#include "RegistroCTeFixture.h"
#include "fiscal/cte/pcteCTe.h"

class QAbstractButton;
class QPlainTextEdit;

// A CT-e of the test certificate's company, number nCT, issued in Belo Horizonte-MG for homologation by a test
// component keeping its files under Gerador, signed with the test certificate (Ajuste changes the model first) and
// written to Arquivo; with Protocolo, as the processed document authorized under that protocol number. Certificado
// names another test certificate to sign with ("a1-outra.pfx", for a document of its company). Returns its key.
std::string GravarCTeDeTeste(const std::string& Gerador, const std::string& Arquivo, int nCT,
                             const std::string& Protocolo = "", const std::function<void(cte::TCTe&)>& Ajuste = {},
                             const std::string& Certificado = "");

// The record window of RegistroCTe with its settings controls pointing the CT-e component at the fake authority
// (homologation in MG, the A1 test certificate taken whatever the fixture's date, the test CA, OpenSSL back-ends,
// request and reply files saved in the company's CT-e folder) and applied; the company folders made. The authority
// starts with the fixture (which leaves the station's folders in place again after it).
class ServicosFiscais : public RegistroCTe {
protected:
    ServicosFiscais();

    // The last segment of the SOAP action of every request the authority received, in order.
    std::vector<std::string> Acoes() const;
    // The request inside the body of the last request whose action ends in Acao; empty when none.
    std::string UltimoPedido(const std::string& Acao) const;
    // Clicks the button and waits for the fiscal task it started.
    void Clicar(QAbstractButton* Botao);
    static std::vector<std::string> Linhas(const QPlainTextEdit* Memo);

    // GravarCTeDeTeste, its component's files under the station's base folder.
    std::string GravarCTe(const std::string& Arquivo, int nCT, const std::string& Protocolo = "",
                          const std::function<void(cte::TCTe&)>& Ajuste = {});

    std::string PastaEmpresa() const;  // <installation>/EMPRESA/
    std::string PastaCTe() const;      // <installation>/EMPRESA/CTE/

    TFakeAuthority autoridade_;
};
