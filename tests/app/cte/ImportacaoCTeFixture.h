#pragma once

#include <functional>
#include <string>

#include "ConhecimentoFixture.h"
#include "RegistroCTeFixture.h"

// The main window on its company database (RegistroCTe) with processed CT-e files for it: written by the CT-e
// component and signed with the test certificate, in the company's CT-e folder, where the IMPORTAR CTE tab shows
// them.
class ImportacaoCTeTeste : public RegistroCTe {
public:
    // The NF-e of number 12345 (the characters 26 to 34 of its key are "000012345").
    static std::string ChaveNFe12345();
    // "13523" + nCT in ten digits: one protocol per number.
    static std::string ProtocoloDe(int nCT);

protected:
    ImportacaoCTeTeste();

    // <installation>/EMPRESA/CTE/.
    std::string PastaCTe() const;
    // Writes the CT-e nCT as Pasta (PastaCTe() when empty) + Nome and returns the path: the sender's CEP 01310-100
    // and number "0012" in "São Paulo", the recipient "Destinatário da Silva" (IE "ISENTO", CEP 04538-132), cargo
    // 15432.10 weighing 1250.5 in 12 volumes, service 1500.00 paid by the sender, issued 2023-03-09 10:15:00 and
    // carrying the NF-e ChaveNFe12345; those values changed by Ajuste; signed and, with Protocolo, authorized
    // under ProtocoloDe(nCT). Its key comes back in Chave when asked for.
    std::string GravarCTe(const std::string& Nome, int nCT, const std::function<void(cte::TCTe&)>& Ajuste = {},
                          bool Protocolo = true, std::string* Chave = nullptr, const std::string& Pasta = "");
    // Empties the company's CT-e folder and shows the tab again.
    void LimparPastaCTe();

    // The tab's lists shown again, as showing the tab does.
    void MostrarAba();
    int Contar(const std::string& Tabela);
    // The window's record datasets read again.
    void Reler();

    cte_teste::ComponenteCTeTeste emissor_;
};
