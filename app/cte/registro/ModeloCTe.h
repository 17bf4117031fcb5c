#pragma once

#include <functional>
#include <string>

class TDataSet;
struct TPastasEmpresa;
namespace cte {
struct TCTe;
class TROZuCTe;
}  // namespace cte

// The CT-e 3.00 model of one CT-e record: its row of notassai, its invoice lines of itensnota (one carried NF-e
// each) and the issuing company's row of empresa.

// The columns of an invoice line that keep the country of a recipient abroad (state "EX"), as the NF-e gives it:
// its code and its name.
inline constexpr const char* ColunaCodigoPaisDestinatario = "ICMSSN900";
inline constexpr const char* ColunaNomePaisDestinatario = "ICMSSN202";

// What the model takes from the window besides the datasets.
struct TJanelaCTe {
    int FormaEmissao = 0;      // the position in the emission-form list (the order of TpcnTipoEmissao)
    bool Homologacao = false;  // the test environment is chosen
    // Start city of the service (IBGE code, name, UF) and the record's own city.
    std::string cMunIni, xMunIni, UFIni;
    std::string codmunnormal, cidadenormal, ufnormal;
};

// A whole number the model reads, as the clerk knows it: its name and where it is filled in.
struct TNumeroCTe {
    const char* Nome;  // "Código do município da empresa"
    const char* Onde;  // "o cadastro da empresa"
};

// Reading a whole number that is missing or malformed raises EConvertError in the clerk's words: "<Nome> não
// informado: preencha <Onde>" or "<Nome>: '<text>' não é um número inteiro válido". A column that must hold a
// number and does not raises "<caption> não é um número: '<text>'." ("... está em branco." for an empty one); an
// empty ICMS rate is a rate of zero. Zip codes are read by their digits, so a stored mask ("01001-000") reads as the
// number.
int TextoInteiro(const std::string& Texto, const TNumeroCTe& Numero);
int ColunaInteira(TDataSet& D, const char* Coluna, const TNumeroCTe& Numero);
// A decimal number of the record or of a line read from its text, named Nome ("Alíquota de ICMS do CT-e", "Peso
// bruto da NF-e da linha 2") in the conversion error; with VazioEZero an empty text (a rate nobody filled in) is zero.
double TextoNumero(const std::string& Texto, const std::string& Nome, bool VazioEZero = false);

// The digits of Texto with 0 in front up to ten characters; longer stays as it is ("S/N" gives ten zeros).
std::string NumeroPreenchido(const std::string& Texto);

// Fills the model (except the contingency fields and the annulled document): identification, payer (writing
// FretePorConta into the record, which must be in edit state), complement, issuer, sender, recipient from the
// first line (a recipient abroad, state "EX": its foreign identification as it stands, none for the export
// placeholder, city "EXTERIOR" 9999999, the line's country, no zip code), service values, taxes (ICMS 90 and the
// destination state's ICMS), cargo with one NF-e per line in line order, and an empty technical contact. The final city
// comes from the first line too. Returns false, the model filled up to the sender, when the recipient's district has
// fewer than three characters. Raises EConvertError naming the datum for a text that is no integer or number. Itens
// ends after its last line. Progresso receives the gauge values of the groups (4 to 90).
bool PreencherModeloCTe(cte::TCTe& CTe, TDataSet& Nota, TDataSet& Itens, TDataSet& Empresa, const TJanelaCTe& Janela,
                        const std::function<void(int)>& Progresso);

// Points the CT-e component at the company's folders: the documents and the saved files in its CT-e folder, the
// DACTE component's PDF files in its PDF folder.
void AplicarPastasCTe(cte::TROZuCTe& CTe, const TPastasEmpresa& Pastas);
