#pragma once

#include <string>

#include "fiscal/dfe/ROZuComponent.h"
#include "fiscal/xml/pcnConversao.h"

// The web address of the component project, the second half of the default issuing-system credit printed in the
// documents' footers.
inline constexpr const char* SiteProjetoROZu = "https://www.projetorozu.com.br";
// The default issuing-system credit: "Projeto ROZu - " and the project's address.
std::string SistemaPadraoROZu();

// Decimal places (Formato tdetInteger) or number masks (tdetMascara) of quantities and unit values.
class TCasasDecimais : public TROZuComponent {
public:
    TCasasDecimais() = default;

    TDetFormato Formato = tdetInteger;
    std::string MaskqCom = ",0.00";
    std::string MaskvUnCom = ",0.00";

    int GetqCom() const { return FqCom; }
    void SetqCom(int Valor);  // clamped to 0..4
    int GetvUnCom() const { return FvUnCom; }
    void SetvUnCom(int Valor);  // clamped to 0..10

private:
    int FqCom = 2;
    int FvUnCom = 2;
};

// Placement of the issuer's logo in layout pixels; the four positions apply only when one of them is positive.
class TExpandeLogoMarcaConfig : public TROZuComponent {
public:
    TExpandeLogoMarcaConfig() = default;

    int Altura = 0;
    int Esquerda = 0;
    int Topo = 0;
    int Largura = 0;
    bool Dimensionar = false;  // scale keeping proportions
    bool Esticar = true;       // stretch to the image area
};

// Base of every printing component (DACTE, DAMDFE, NF-e): printer and copies, preview and dialog switches, the
// PDF folder and file name, the texts and logo printed on every document, page margins in millimetres, the
// rescaling of the layouts and the formatting of quantities and unit values. It draws nothing and knows no
// drawing library; the layouts read its settings. Owns its two sub-components. Not thread-safe.
//
// Folders are kept with a closing "/". ArquivoPDF is written only by the derived components (the files of the
// last PDF operation, several joined by CR LF).
class TROZuDFeReport : public TROZuComponent {
public:
    TROZuDFeReport();
    ~TROZuDFeReport() override;

    std::string Impressora;  // printer name; empty for the current one
    bool MostraPreview = true;
    bool MostraSetup = false;
    bool MostraStatus = true;
    bool UsaSeparadorPathPDF = false;
    std::string Logo;  // an image file name, or the image data itself as text
    std::string Sistema = SistemaPadraoROZu();
    std::string Usuario;
    std::string Site;
    std::string Email;
    bool ExpandeLogoMarca = false;
    bool AlterarEscalaPadrao = false;
    int NovaEscala = 96;

    int GetNumCopias() const { return FNumCopias; }
    void SetNumCopias(int Valor);  // a negative value is ignored

    // The stored folder trimmed, or the program's folder + "pdf/" when empty; with UsaSeparadorPathPDF, passed
    // through the folder hook and closed with "/".
    std::string GetPathPDF();
    // A value with an extension gives its file name to NomeDocumento; a non-empty folder part is stored with a
    // closing "/"; an empty one keeps the stored folder.
    void SetPathPDF(const std::string& Valor);

    const std::string& GetNomeDocumento() const { return FNomeDocumento; }
    // A folder part becomes PathPDF; an empty name keeps the stored one; a name without extension gets ".pdf".
    void SetNomeDocumento(const std::string& Valor);

    const std::string& GetArquivoPDF() const { return FArquivoPDF; }
    // The file the last PDF run reported, else GetPathPDF + NomePadrao (a layout that names none leaves the
    // usual name in its folder).
    std::string ArquivoPDFOuPadrao(const std::string& NomePadrao);

    double MargemInferior = 8;
    double MargemSuperior = 8;
    double MargemEsquerda = 6;
    double MargemDireita = 5.1;

    TCasasDecimais& CasasDecimais() { return FCasasDecimais; }
    const TCasasDecimais& CasasDecimais() const { return FCasasDecimais; }
    TExpandeLogoMarcaConfig& ExpandeLogoMarcaConfig() { return FExpandeLogoMarcaConfig; }
    const TExpandeLogoMarcaConfig& ExpandeLogoMarcaConfig() const { return FExpandeLogoMarcaConfig; }

    // A value with a fraction above zero, or any value when dForcarDecimais, by the quantity mask with "," and
    // "."; whole and negative values by the system's default float-to-text conversion.
    virtual std::string FormatarQuantidade(double dValor, bool dForcarDecimais = false);
    // Always by the unit-value mask with "," and ".".
    virtual std::string FormatarValorUnitario(double dValor);

protected:
    // The folder to use for PDF files, given the configured one; the base returns it unchanged.
    virtual std::string AjustarPastaPDF(const std::string& Pasta);
    void SetArquivoPDF(const std::string& Valor) { FArquivoPDF = Valor; }

private:
    int FNumCopias = 1;
    std::string FPathPDF;
    std::string FNomeDocumento;
    std::string FArquivoPDF;
    TCasasDecimais FCasasDecimais;
    TExpandeLogoMarcaConfig FExpandeLogoMarcaConfig;
};
