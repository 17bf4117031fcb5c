#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The owning list under every collection of the document models: items live as long as the list,
// keep their insertion order and are reached by a 0-based index that is checked.
// Copying a list copies every item (deep copy), which is how the models assign one list to another.
template <class T>
class VERIdOrovizIdoz {
public:
    VERIdOrovizIdoz() = default;
    virtual ~VERIdOrovizIdoz() = default;
    VERIdOrovizIdoz(const VERIdOrovizIdoz& outra) { Assign(outra); }
    VERIdOrovizIdoz& operator=(const VERIdOrovizIdoz& outra) {
        if (this != &outra) Assign(outra);
        return *this;
    }
    VERIdOrovizIdoz(VERIdOrovizIdoz&&) noexcept = default;
    VERIdOrovizIdoz& operator=(VERIdOrovizIdoz&&) noexcept = default;

    // Creates an item, appends it and returns it.
    T& New() {
        itens_.push_back(std::make_unique<T>());
        return *itens_.back();
    }
    T& Add() { return New(); }
    // Appends an item made by the caller (one whose constructor takes arguments); null is refused.
    T& Add(std::unique_ptr<T> Item) {
        if (!Item) throw std::invalid_argument("Item nulo não pode ser adicionado à lista");
        itens_.push_back(std::move(Item));
        return *itens_.back();
    }
    // Creates an item at the given position (0..Count).
    T& Insert(int Index) { return Insert(Index, std::make_unique<T>()); }
    T& Insert(int Index, std::unique_ptr<T> Item) {
        if (Index < 0 || Index > Count()) ForaDosLimites(Index);
        if (!Item) throw std::invalid_argument("Item nulo não pode ser adicionado à lista");
        return **itens_.insert(itens_.begin() + Index, std::move(Item));
    }

    T& GetItem(int Index) { return *itens_.at(Verificado(Index)); }
    const T& GetItem(int Index) const { return *itens_.at(Verificado(Index)); }
    T& operator[](int Index) { return GetItem(Index); }
    const T& operator[](int Index) const { return GetItem(Index); }
    // Replaces the item at Index; the old item is freed and the list owns the new one.
    void SetItem(int Index, std::unique_ptr<T> Item) { itens_.at(Verificado(Index)) = std::move(Item); }
    void SetItem(int Index, const T& Item) { SetItem(Index, std::make_unique<T>(Item)); }
    // The typed access the models name Items: read through GetItem, replaced through SetItem.
    T& Items(int Index) { return GetItem(Index); }
    const T& Items(int Index) const { return GetItem(Index); }
    void SetItems(int Index, const T& Item) { SetItem(Index, Item); }

    int Count() const { return static_cast<int>(itens_.size()); }
    bool Empty() const { return itens_.empty(); }
    void Clear() { itens_.clear(); }
    void Delete(int Index) { itens_.erase(itens_.begin() + Verificado(Index)); }
    // Reorders the items by Menor(const T&, const T&), equal items keeping their order.
    template <class Menor>
    void Sort(Menor menor) {
        std::stable_sort(itens_.begin(), itens_.end(),
                         [&](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) { return menor(*a, *b); });
    }
    // Equal when both hold equal items in the same order (T must compare with ==).
    bool operator==(const VERIdOrovizIdoz& outra) const {
        if (Count() != outra.Count()) return false;
        for (size_t i = 0; i < itens_.size(); ++i)
            if (!(*itens_[i] == *outra.itens_[i])) return false;
        return true;
    }
    // Frees every item and copies those of the other list.
    void Assign(const VERIdOrovizIdoz& outra) {
        std::vector<std::unique_ptr<T>> copia;
        copia.reserve(outra.itens_.size());
        for (const auto& item : outra.itens_) copia.push_back(std::make_unique<T>(*item));
        itens_ = std::move(copia);
    }

    // Range-for over the items themselves.
    template <class It, class V>
    class Iterador {
    public:
        explicit Iterador(It it) : it_(it) {}
        V& operator*() const { return **it_; }
        V* operator->() const { return it_->get(); }
        Iterador& operator++() { return ++it_, *this; }
        bool operator!=(const Iterador& o) const { return it_ != o.it_; }
        bool operator==(const Iterador& o) const { return it_ == o.it_; }

    private:
        It it_;
    };
    using iterator = Iterador<typename std::vector<std::unique_ptr<T>>::iterator, T>;
    using const_iterator = Iterador<typename std::vector<std::unique_ptr<T>>::const_iterator, const T>;
    iterator begin() { return iterator(itens_.begin()); }
    iterator end() { return iterator(itens_.end()); }
    const_iterator begin() const { return const_iterator(itens_.begin()); }
    const_iterator end() const { return const_iterator(itens_.end()); }

private:
    size_t Verificado(int Index) const {
        if (Index < 0 || Index >= Count()) ForaDosLimites(Index);
        return static_cast<size_t>(Index);
    }
    [[noreturn]] void ForaDosLimites(int Index) const {
        throw std::out_of_range("Índice da lista fora dos limites (" + std::to_string(Index) + ")");
    }

    std::vector<std::unique_ptr<T>> itens_;
};
