#include "platform/report/Relatorio.h"

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>

#include "platform/report/MedicaoBanda.h"
#include "platform/report/ServicoImpressao.h"
#include "platform/report/TabelaMemoria.h"
#include "platform/rtl/Excecoes.h"

namespace {

// A report whose steps keep asking for pages stops here instead of filling the disk.
constexpr int MaximoPaginas = 10000;
// How far a layout may reach into the margins and still be drawn at its size, in design pixels: the fiscal
// layouts, 742 wide, were drawn for 7 mm margins, which leave 741.1.
constexpr double SobraNaMargem = 1.5;

}  // namespace

// Lays out one report of a chain into pages, in the page geometry of the chain's first report.
class TPaginador {
public:
    TPaginador(TRelatorio& relatorio, const TRelatorio& primeiro, std::vector<TPaginaPreparada>& paginas)
        : r(relatorio), paginas(paginas), primeiraPagina(paginas.size()) {
        esquerda = MilimetrosParaPixels(primeiro.MargemEsquerda);
        topo = MilimetrosParaPixels(primeiro.MargemSuperior);
        base = MilimetrosParaPixels(r.AlturaPaginaMM) - MilimetrosParaPixels(primeiro.MargemInferior);
        largura = MilimetrosParaPixels(r.LarguraPaginaMM) - esquerda - MilimetrosParaPixels(primeiro.MargemDireita);
        if (largura <= Folga || base - topo <= Folga)
            throw EROZuException("As margens do relatório \"" + r.Titulo + "\" não deixam espaço na página");
        f = r.Fator > 0 ? r.Fator : 1;
        if (r.LarguraLayout * f > largura + SobraNaMargem) f = largura / r.LarguraLayout;
    }

    void Executar() {
        r.FPaginaAtual = 0;
        r.FNovaPaginaPedida = false;
        if (r.AoIniciar) r.AoIniciar(r);
        AbrirPagina();
        for (TBanda* b : DoTipo(TTipoBanda::Titulo)) Colocar(*b);
        emDados = true;
        for (TBanda* b : DoTipo(TTipoBanda::CabecalhoColuna)) Colocar(*b);
        ImprimirLinhas();
        // The last column footers go in the room every page keeps for them under its rows.
        emDados = false;
        for (TBanda* b : DoTipo(TTipoBanda::RodapeColuna)) Colocar(*b);
        for (TBanda* b : DoTipo(TTipoBanda::Resumo)) Colocar(*b, b->AlinharNoRodape);
        while (r.FNovaPaginaPedida || !adiados.empty()) Quebrar();
        FecharPagina();
        PreencherNumeros();
    }

private:
    std::vector<TBanda*> DoTipo(TTipoBanda tipo) {
        std::vector<TBanda*> bandas;
        for (TBanda& b : r.FBandas)
            if (b.Tipo == tipo) bandas.push_back(&b);
        return bandas;
    }

    double SomaAlturas(TTipoBanda tipo) {
        double soma = 0;
        for (TBanda* b : DoTipo(tipo))
            if (b->Habilitada && b->Altura > 0) soma += b->Altura * f;
        return soma;
    }

    double Limite() const { return base - reservaRodape - (emDados ? reservaColunas : 0); }

    void ImprimirLinhas() {
        std::vector<TBanda*> detalhes = DoTipo(TTipoBanda::Detalhe);
        if (detalhes.empty()) return;
        if (!r.Tabela) {
            for (TBanda* b : detalhes) Colocar(*b);
            return;
        }
        for (r.Tabela->First(); !r.Tabela->Eof(); r.Tabela->Next())
            for (TBanda* b : detalhes) Colocar(*b);
    }

    // The band's before-print step and its measurement; nothing when it does not print.
    std::optional<TBandaMedida> Medir(TBanda& b) {
        if (!b.Habilitada) return std::nullopt;
        bool imprimir = true;
        r.FAlturaLivre = adiados.empty() ? std::max(0.0, Limite() - y - alturaAnteriores) / f : 0;
        if (b.AntesImprimir) b.AntesImprimir(b, imprimir);
        if (!imprimir || b.Altura <= 0) return std::nullopt;
        return MedirBanda(b, f);
    }

    void DepoisDeImprimir(TBanda& b) {
        bool nova = false;
        if (b.DepoisImprimir) b.DepoisImprimir(b, nova);
        if (nova) r.FNovaPaginaPedida = true;
    }

    // Places a band in the flow of the page: after a pending page break, on the next page when it no longer
    // fits, split over pages when it is taller than one; at the bottom of the body when NoRodape.
    void Colocar(TBanda& b, bool noRodape = false) {
        std::optional<TBandaMedida> m = Medir(b);
        if (!m) return;
        if (r.FNovaPaginaPedida) Quebrar();
        while (!adiados.empty()) Quebrar();
        // A band that would not fit an empty page either starts where the page stands instead of leaving the
        // rest of it blank.
        const bool cabeNumaPagina = m->Altura <= Limite() - yCorpo + Folga;
        if (y + m->Altura > Limite() + Folga && y > yCorpo + Folga && cabeNumaPagina) Quebrar();
        while (y + m->Altura > Limite() + Folga && Limite() - y > Folga) {
            TBandaMedida parte = DividirBanda(*m, Limite() - y);
            Emitir(parte);
            Quebrar();
        }
        if (noRodape) y = std::max(y, Limite() - m->Altura);
        Emitir(*m);
        DepoisDeImprimir(b);
    }

    // Places a page header: one that no longer fits goes on to the next page, after that page's own headers,
    // with every header after it (split when it is taller than a page, or when it already moved once).
    void ColocarCabecalho(TBanda& b, TBandaMedida m, bool jaAdiada) {
        if (!adiados.empty()) {
            adiados.push_back({&b, std::move(m)});
            return;
        }
        if (y + m.Altura > Limite() + Folga) {
            const bool cabeNaProxima = m.Altura <= Limite() - topo + Folga;
            if ((jaAdiada || !cabeNaProxima || y <= topo + Folga) && Limite() - y > Folga) {
                TBandaMedida parte = DividirBanda(m, Limite() - y);
                Emitir(parte);
            }
            adiados.push_back({&b, std::move(m)});
            return;
        }
        Emitir(m);
        DepoisDeImprimir(b);
    }

    // Places a band where the page stands, without page-break checks (column headers and page footers).
    void ColocarFixa(TBanda& b) {
        std::optional<TBandaMedida> m = Medir(b);
        if (!m) return;
        Emitir(*m);
        DepoisDeImprimir(b);
    }

    void Emitir(TBandaMedida& m) {
        TPaginaPreparada& pagina = paginas.back();
        for (TItemMedido& item : m.Itens) {
            item.Item.Caixa.translate(esquerda, y);
            item.CaixaEsquerda += esquerda;
            if (item.NumeroPagina) numeros.push_back({paginas.size() - 1, pagina.Itens.size(), item});
            pagina.Itens.push_back(std::move(item.Item));
        }
        y += m.Altura;
    }

    void AbrirPagina() {
        if (static_cast<int>(paginas.size() - primeiraPagina) >= MaximoPaginas)
            throw EROZuException("O relatório \"" + r.Titulo + "\" passou de " + std::to_string(MaximoPaginas) +
                                 " páginas");
        TPaginaPreparada& pagina = paginas.emplace_back();
        pagina.LarguraMM = r.LarguraPaginaMM;
        pagina.AlturaMM = r.AlturaPaginaMM;
        pagina.Numero = ++r.FPaginaAtual;
        pagina.AreaImpressao = QRectF(esquerda, topo, largura, base - topo);
        r.FNovaPaginaPedida = false;
        y = topo;
        reservaRodape = SomaAlturas(TTipoBanda::RodapePagina);
        reservaColunas = SomaAlturas(TTipoBanda::RodapeColuna);
        std::vector<TBandaAdiada> anteriores = std::move(adiados);
        adiados.clear();
        for (const TBandaAdiada& a : anteriores) alturaAnteriores += a.medida.Altura;
        for (TBanda* b : DoTipo(TTipoBanda::CabecalhoPagina))
            if (std::optional<TBandaMedida> m = Medir(*b)) ColocarCabecalho(*b, std::move(*m), false);
        alturaAnteriores = 0;
        for (TBandaAdiada& a : anteriores) ColocarCabecalho(*a.banda, std::move(a.medida), true);
        if (emDados)
            for (TBanda* b : DoTipo(TTipoBanda::CabecalhoColuna)) ColocarFixa(*b);
        yCorpo = y;
    }

    void FecharPagina() {
        if (emDados)
            for (TBanda* b : DoTipo(TTipoBanda::RodapeColuna)) ColocarFixa(*b);
        std::vector<std::pair<TBanda*, TBandaMedida>> rodapes;
        double altura = 0;
        for (TBanda* b : DoTipo(TTipoBanda::RodapePagina))
            if (std::optional<TBandaMedida> m = Medir(*b)) {
                altura += m->Altura;
                rodapes.emplace_back(b, std::move(*m));
            }
        y = std::max(y, base - altura);
        for (auto& [banda, medida] : rodapes) {
            Emitir(medida);
            bool ignorada = false;  // a footer cannot add pages: the page is closing
            if (banda->DepoisImprimir) banda->DepoisImprimir(*banda, ignorada);
        }
    }

    void Quebrar() {
        FecharPagina();
        AbrirPagina();
    }

    void PreencherNumeros() {
        const int total = static_cast<int>(paginas.size() - primeiraPagina);
        for (size_t i = primeiraPagina; i < paginas.size(); ++i) paginas[i].Total = total;
        for (auto& n : numeros) {
            PreencherNumeroPagina(n.item, paginas[n.pagina].Numero, total);
            paginas[n.pagina].Itens[n.indice] = n.item.Item;
        }
    }

    struct TBandaAdiada {
        TBanda* banda;
        TBandaMedida medida;  // as measured on the page where it did not fit
    };

    struct NumeroPendente {
        size_t pagina, indice;
        TItemMedido item;
    };

    TRelatorio& r;
    std::vector<TPaginaPreparada>& paginas;
    const size_t primeiraPagina;
    std::vector<NumeroPendente> numeros;
    std::vector<TBandaAdiada> adiados;
    double f = 1, esquerda = 0, topo = 0, base = 0, largura = 0;
    double y = 0, yCorpo = 0, reservaRodape = 0, reservaColunas = 0;
    double alturaAnteriores = 0;  // while a page's own headers are placed: the bands carried over to follow them
    bool emDados = false;
};

TBanda& TRelatorio::AdicionarBanda(TTipoBanda Tipo, const std::string& Nome, double Altura) {
    return FBandas.emplace_back(Tipo, Nome, Altura);
}

TBanda& TRelatorio::Banda(const std::string& Nome) {
    for (TBanda& b : FBandas)
        if (b.Nome == Nome) return b;
    throw std::out_of_range("Relatório sem a banda " + Nome);
}

TDocumentoPreparado TRelatorio::Preparar() {
    TDocumentoPreparado documento;
    std::set<const TRelatorio*> vistos;
    for (TRelatorio* r = this; r && vistos.insert(r).second; r = r->Proximo)
        TPaginador(*r, *this, documento.Paginas).Executar();
    // Read after the layout, as the print job's: the report's start step may set the title.
    documento.Titulo = Titulo;
    return documento;
}

namespace {

TTrabalhoImpressao Trabalho(const TRelatorio& r) {
    return {r.Titulo, r.TituloPreview, r.MostrarDialogo, r.MostrarProgresso, true, r.NomeArquivo, r.PastaArquivo};
}

}  // namespace

// The job is read after the pages are laid out: the report's start step may set its title.
void TRelatorio::Visualizar() {
    TServicoImpressao& servico = ServicoImpressao();
    const TDocumentoPreparado documento = Preparar();
    servico.Visualizar(documento, Trabalho(*this));
}

void TRelatorio::Imprimir() {
    TServicoImpressao& servico = ServicoImpressao();
    const TDocumentoPreparado documento = Preparar();
    servico.Imprimir(documento, Trabalho(*this));
}
