/*
 * Lays out one detail band holding two copies of a receipt and refills it for each row of the
 * memory table. The layout runs once: a table gives the position and caption of the copies' texts,
 * and each control is named by its copy so that it can be found again. The band's AntesImprimir
 * hook then rewrites just the texts tied to a column, from the row the table stands on. The hook
 * keeps a reference to Linhas, so the table must outlive the printing.
 */
#include "app/backoffice/financeiro/ReciboMensalidade.h"

#include "app/backoffice/financeiro/RelatorioLancamentos.h"
#include "platform/report/DocumentoPreparado.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"

namespace {

using E = const TEmpresaRecibo&;

// A text of one copy, in millimetres from the copy's top-left corner: fixed (Coluna null) or the caption followed
// by a column of the instalment.
struct TTextoCopia {
    // The base of the control's name. It must be unique within TextosCopia, since the hook finds
    // the control again by this name and the copy number.
    const char* Nome;
    double Esquerda, Topo, Largura;
    std::string (*Texto)(E);
    const char* Coluna = nullptr;
    double Pontos = 10;
    bool Negrito = false;
};

// Makes each lambda of the table return std::string. A bare literal would make it return const
// char*, and the lambda would no longer convert to the Texto pointer.
std::string Fixo(const char* Texto) { return Texto; }

// clang-format off
const TTextoCopia TextosCopia[] = {
    {"lblTitulo",     50,  6, 110, [](E) { return Fixo(TituloReciboMensalidade); }, nullptr, 16, true},
    {"lblCnpj",       50, 18,  70, [](E e) { return "Cnpj: " + e.CNPJ; }},
    {"lblInscricao", 122, 18,  80, [](E e) { return "Isncrição Estadual: " + e.InscEstadual; }},
    {"lblEndereco",   50, 24, 100, [](E e) { return "Endereço: " + e.Endereco; }},
    {"lblNumero",    152, 24,  50, [](E e) { return "Numero: " + e.Num; }},
    {"lblBairro",     50, 30,  70, [](E e) { return "Bairro: " + e.Bairro; }},
    {"lblCidade",    122, 30,  80, [](E e) { return "Cidade: " + e.Cidade; }},
    {"lblEstado",     50, 36,  70, [](E e) { return "Estado: " + e.Estado; }},
    {"lblTelefone",  122, 36,  80, [](E e) { return "Telefone: " + e.Telefone; }},
    {"lblRecebemos",  10, 50, 190, [](E) { return Fixo("Recebemos de "); }, "Nome", 11},
    {"lblValor",      10, 58, 190, [](E) { return Fixo("o valor de R$ "); }, "Valor", 11, true},
    {"lblReferente",  10, 66, 190, [](E) { return Fixo("Referente a pagamento do dia "); }, "DataVencimento", 11},
    {"lblConforme",   10, 76, 190, [](E) { return Fixo("Conforme contrado assinado p/ uso do software descrito no mesmo. "); }},
    {"lblLocal",      10, 90, 120, [](E) { return Fixo("Vira Rivuzuz "); }, "DataEmissao", 11},
    {"lblDia",        10, 104, 12, [](E) { return Fixo("Dia"); }},
    {"lblDataAssina", 22, 104, 40, [](E) { return Fixo("__/__/____"); }},
};
// clang-format on

constexpr double AlturaCopia = 135;  // each copy's frame
// The second copy starts at 2 + 135 + 12 = 149 mm. The first frame ends at 137 mm, and the 12 mm
// between them hold the cut line, which lies from 140 to 146 mm.
constexpr double TopoCopias[] = {2, 2 + AlturaCopia + 12};
// Indexed by copy, as TopoCopias is: both need an entry for each copy the loops lay.
constexpr const char* Rotulos[] = {"Pagamos", "Recebemos"};

TControle Caixa(TTipoControle Tipo, std::string Nome, double Esquerda, double Topo, double Largura, double Altura) {
    TControle c;
    c.Tipo = Tipo;
    c.Nome = std::move(Nome);
    c.Esquerda = MilimetrosParaPixels(Esquerda);
    c.Topo = MilimetrosParaPixels(Topo);
    c.Largura = MilimetrosParaPixels(Largura);
    c.Altura = MilimetrosParaPixels(Altura);
    return c;
}

TControle RotuloRecibo(std::string Nome, double Esquerda, double Topo, double Largura, std::string Conteudo,
                       double Pontos, bool Negrito) {
    TControle c = Caixa(TTipoControle::Rotulo, std::move(Nome), Esquerda, Topo, Largura, 6);
    c.Texto = std::move(Conteudo);
    c.Fonte.SetTamanho(Pontos);
    c.Fonte.Negrito = Negrito;
    return c;
}

// Both copies share one band, so the number keeps their names apart: "lblValor" becomes
// "lblValor1" in copy 0 and "lblValor2" in copy 1.
std::string NaCopia(int Copia, const char* Nome) { return std::string(Nome) + std::to_string(Copia + 1); }

void MontarCopia(TBanda& Banda, int Copia, const TEmpresaRecibo& Empresa, const QImage& Logo) {
    const double topo = TopoCopias[Copia];
    Banda.Adicionar(Caixa(TTipoControle::Moldura, NaCopia(Copia, "frmCopia"), 2, topo, 204, AlturaCopia));
    // Without a logo no control is added and the texts stay where they are, since their positions
    // are fixed: the logo would end at 44 mm and the nearest text starts at 50.
    if (!Logo.isNull()) {
        TControle logo = Caixa(TTipoControle::Imagem, NaCopia(Copia, "imgLogo"), 8, topo + 5, 36, 36);
        logo.Imagem = Logo;
        logo.Dimensionar = true;
        logo.Centralizar = true;
        Banda.Adicionar(std::move(logo));
    }
    TControle rotulo = RotuloRecibo(NaCopia(Copia, "lblVia"), 160, topo + 6, 40, Rotulos[Copia], 12, true);
    rotulo.Alinhamento = TAlinhamento::Direita;
    Banda.Adicionar(std::move(rotulo));
    // A text with a column gets just its caption here, as no row is read while laying out; the
    // hook completes it.
    for (const TTextoCopia& t : TextosCopia)
        Banda.Adicionar(RotuloRecibo(NaCopia(Copia, t.Nome), t.Esquerda, topo + t.Topo, t.Largura, t.Texto(Empresa),
                                     t.Pontos, t.Negrito));
    Banda.Adicionar(Caixa(TTipoControle::Linha, NaCopia(Copia, "linAssinatura"), 90, topo + 110, 100, 0));
}

}  // namespace

void MontarReciboMensalidade(TRelatorio& Relatorio, TTabelaMemoria& Linhas, const TEmpresaRecibo& Empresa,
                             const QImage& Logo) {
    Relatorio.Titulo = TituloReciboMensalidade;
    Relatorio.TituloPreview = "Recibos";
    Relatorio.LarguraPaginaMM = 210;
    Relatorio.AlturaPaginaMM = 297;
    Relatorio.MargemSuperior = Relatorio.MargemInferior = Relatorio.MargemEsquerda = Relatorio.MargemDireita = 1;
    Relatorio.Tabela = &Linhas;

    // The height is 149 + 135 + 2 = 286 mm of the 295 the margins leave on the page, so a second
    // instalment never fits below the first.
    TBanda& recibo =
        Relatorio.AdicionarBanda(TTipoBanda::Detalhe, "Recibo", MilimetrosParaPixels(TopoCopias[1] + AlturaCopia + 2));
    for (int copia = 0; copia < 2; ++copia) MontarCopia(recibo, copia, Empresa, Logo);
    // The layer draws solid lines only: the cut line is a row of dashes.
    recibo.Adicionar(
        RotuloRecibo("lblCorte", 2, TopoCopias[0] + AlturaCopia + 3, 204, std::string(178, '-'), 10, false));
    // Linhas is captured by reference and read at print time, while Empresa and Logo are used up
    // during the layout and need not live on.
    recibo.AntesImprimir = [&Linhas](TBanda& Banda, bool&) {
        for (int copia = 0; copia < 2; ++copia)
            for (const TTextoCopia& t : TextosCopia) {
                // Fixed texts keep what MontarCopia gave them; rebuilding them here would lose the
                // company's data, which the hook does not hold.
                if (!t.Coluna) continue;
                const std::string valor = Linhas.FieldByName(t.Coluna);
                const std::string texto = std::string_view(t.Coluna) == "Valor" ? ValorImpresso(valor) : valor;
                // The text is rebuilt from its caption each time, so nothing of the previous row
                // remains. The empty company passed is enough because the entries with a column
                // ignore it.
                Banda.Controle(NaCopia(copia, t.Nome)).Texto = t.Texto({}) + texto;
            }
    };
}
